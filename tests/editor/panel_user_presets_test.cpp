// SPDX-License-Identifier: GPL-3.0-or-later
// The user's presets on the panel's menu: "Save preset…" asks for a name in
// a text field typed into by keys (a refused name says why and keeps the
// field open), the saved preset is listed, marked while the settings are its
// own and loaded with one gesture per change; rename and delete act on the
// marked one; a damaged file is listed as damaged and loads nothing.
#include "panel_TestScaledPanel.h"

#include "UserDataVariable.h"
#include "editor/PanelBar.h"
#include "editor/PanelMenu.h"
#include "editor/PanelTextField.h"
#include "editor/PanelWindow.h"
#include "effect/CabinetResponses.h"
#include "effect/PresetChunk.h"
#include "panel/PresetList.h"
#include "platform/vst2/PresetFileFormat.h"
#include "platform/vst2/UserPresets.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double EmptyX = 50;
constexpr double EmptyY = 50;
constexpr std::size_t UserPresetSection = 5;  // after the cabinet's and the recent files

class PanelUserPresetsTest : public ScaledPanel {
protected:
    void SetUp() override {
        const char* before = std::getenv(kDataVariable);
        savedDataHome = before ? before : "";
        SetVariable(kDataVariable, (scratch / "data").string());
        ScaledPanel::SetUp();
        Open();
    }
    void TearDown() override {
        ScaledPanel::TearDown();
        SetVariable(kDataVariable, savedDataHome);
    }

    std::filesystem::path Folder() const { return userpresets::DefaultFolder(); }
    PanelMenu& menu() { return *editor().getWindow().Menu(); }
    PanelTextField& field() { return *editor().getWindow().TextField(); }
    PanelMenuSection UserSection() { return editor().getWindow().MenuSections().at(UserPresetSection); }
    // Picks the item of the user section with that label from an opened menu.
    void Pick(const std::string& label) {
        Down(EmptyX, EmptyY, kRButton);
        Up(EmptyX, EmptyY);
        ASSERT_TRUE(menu().isOpen());
        const PanelMenuSection section = UserSection();
        for (std::size_t i = 0; i < section.items.size(); ++i) {
            if (section.items[i].label != label) continue;
            // The menu's boxes are the editor's pixels, the clicks the panel's below the bar.
            const CRect row = menu().itemBox(UserPresetSection, i);
            const double x = (row.left + row.right) / 2;
            const double y = (row.top + row.bottom) / 2 - editor().getWindow().PanelTop();
            Down(x, y);
            Up(x, y);
            return;
        }
        ADD_FAILURE() << "no item " << label;
    }
    void Type(const std::string& text) {
        for (const char c : text) {
            CKeyCode key;
            key.character = static_cast<unsigned char>(c);
            frame().keyDown(key);
            frame().keyUp(key);
        }
        Pass();
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const PanelMenuItem& item : UserSection().items) labels.push_back(item.label + (item.checked ? " *" : ""));
        return labels;
    }

    std::string savedDataHome;
};

TEST_F(PanelUserPresetsTest, SavedByNameListedMarkedLoadedRenamedAndDeleted) {
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Save preset\u2026"}));
    slider(2) = 7.5;  // gain
    slider(16) = -3;  // output
    Pick("Save preset\u2026");
    ASSERT_TRUE(field().isOpen());
    Type("../mine\r");
    EXPECT_TRUE(field().isOpen()) << "a refused name keeps the field open";
    EXPECT_EQ(field().message(), "a preset name cannot hold / \\ : * ? \" < > or |");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "mine.fxp"));
    Type("\b\b\b\b\b\b\bMy sound\r");
    EXPECT_FALSE(field().isOpen());
    ASSERT_TRUE(std::filesystem::exists(Folder() / "My sound.fxp"));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"My sound *", "Save preset\u2026",
                                                  "Rename \u201cMy sound\u201d\u2026", "Delete \u201cMy sound\u201d"}));

    // Changed settings: no longer marked; loading it is one gesture per change.
    slider(2) = 1;
    slider(16) = 0;
    EXPECT_EQ(Labels().front(), "My sound");
    host.opcodes.clear();
    Pick("My sound");
    EXPECT_DOUBLE_EQ(slider(2), 7.5);
    EXPECT_DOUBLE_EQ(slider(16), -3);
    int begins = 0;
    for (const vst2::Int32 opcode : host.opcodes) begins += opcode == vst2::audioMasterBeginEdit ? 1 : 0;
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(Labels().front(), "My sound *");

    Pick("Rename \u201cMy sound\u201d\u2026");
    ASSERT_TRUE(field().isOpen());
    EXPECT_EQ(field().text(), "My sound");
    Type("\b\b\b\b\bLead\r");
    EXPECT_FALSE(field().isOpen());
    EXPECT_EQ(Labels().front(), "My Lead *");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "My sound.fxp"));

    Pick("Delete \u201cMy Lead\u201d");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Save preset\u2026"}));
}

// Settings saved under two names (or a user's copy of a factory preset) show
// the one the user last took, on the bar and marked on the menu, whether it
// was saved, loaded, renamed to or stepped to.
TEST_F(PanelUserPresetsTest, SettingsOfSeveralPresetsShowTheOneLastTaken) {
    const auto shown = [this] { return editor().getWindow().Bar()->getModel().PresetName(); };
    slider(2) = 6.5;  // gain
    Pick("Save preset\u2026");
    Type("First\r");
    EXPECT_EQ(shown(), "First");
    Pick("Save preset\u2026");
    Type("Second\r");
    ASSERT_TRUE(std::filesystem::exists(Folder() / "Second.fxp"));
    EXPECT_EQ(shown(), "Second");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"First", "Second *", "Save preset\u2026",
                                                  "Rename \u201cSecond\u201d\u2026", "Delete \u201cSecond\u201d"}));
    Pick("First");
    EXPECT_EQ(shown(), "First");
    EXPECT_EQ(Labels().front(), "First *");
    editor().getWindow().Bar()->getModel().StepPreset(1);
    EXPECT_EQ(shown(), "Second") << "next from one to the other, with equal settings";
    Pick("Rename \u201cSecond\u201d\u2026");
    Type("\b\b\b\b\b\bAnother\r");
    EXPECT_EQ(shown(), "Another");

    // Settings a host restored that leave the chosen preset show the first
    // they match: here a factory preset, of which the user then saves a copy.
    const FactoryPreset& factory = FactoryPresetBank().front();
    for (std::size_t p = 0; p < PreampParameters.size(); ++p) slider(PreampParameters[p].slider) = factory.values[p];
    EXPECT_EQ(shown(), factory.name);
    Pick("Save preset\u2026");
    Type("My copy\r");
    EXPECT_EQ(shown(), "My copy");
}

TEST_F(PanelUserPresetsTest, EscapeCancelsAndKeysReachNothingElse) {
    Pick("Save preset\u2026");
    ASSERT_TRUE(field().isOpen());
    CKeyCode down;
    down.virt = kVirtualKeyDown;
    frame().keyDown(down);
    Type("x\x1b");
    EXPECT_FALSE(field().isOpen());
    EXPECT_FALSE(menu().isOpen());
    EXPECT_FALSE(std::filesystem::exists(Folder()));
}

// Hosts that keep the keyboard pass keys on (effEditKeyDown/Up): the menu
// follows arrows and Enter, the field takes characters, Backspace and Enter.
TEST_F(PanelUserPresetsTest, KeysTheHostPassesOnWorkTheMenuAndTheField) {
    const auto keyDown = [this](int character, int virtualKey) {
        const vst2::IntPtr used = hosted.dispatch(vst2::effEditKeyDown, character, virtualKey);
        hosted.dispatch(vst2::effEditKeyUp, character, virtualKey);
        Pass();
        return used;
    };
    Down(EmptyX, EmptyY, kRButton);
    Up(EmptyX, EmptyY);
    ASSERT_TRUE(menu().isOpen());
    EXPECT_EQ(keyDown(0, vst2::vkeyUp), 1);  // wraps to the last item, "Save preset…"
    EXPECT_EQ(keyDown(0, vst2::vkeyReturn), 1);
    ASSERT_TRUE(field().isOpen());
    for (const char c : std::string("Hostz")) keyDown(c, 0);
    keyDown(0, vst2::vkeyBack);
    EXPECT_EQ(field().text(), "Host");
    // Modifier keys the host sends as garbage carry none: the key still types.
    for (const float modifiers : {-1.7e38f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        hosted.dispatch(vst2::effEditKeyDown, 's', 0, nullptr, modifiers);
        hosted.dispatch(vst2::effEditKeyUp, 's', 0, nullptr, modifiers);
        Pass();
    }
    EXPECT_EQ(field().text(), "Hostsss");
    for (int i = 0; i < 3; ++i) keyDown(0, vst2::vkeyBack);
    EXPECT_EQ(field().text(), "Host");
    keyDown(0, vst2::vkeyEnter);
    EXPECT_FALSE(field().isOpen());
    EXPECT_TRUE(std::filesystem::exists(Folder() / "Host.fxp"));
}

TEST_F(PanelUserPresetsTest, ADamagedFileIsListedAsDamagedAndLoadsNothing) {
    const PresetIdentity& identity = OurPresetIdentity();
    PresetSettings settings{};
    for (std::size_t p = 0; p < PreampParameters.size(); ++p) settings[p] = PreampParameters[p].defaultValue;
    settings[1] = 9;  // gain
    std::vector<std::uint8_t> chunk = PresetChunkOf(settings);
    ASSERT_EQ(userpresets::Save(Folder(), "whole", identity.uniqueId, identity.version, identity.parameterCount, chunk),
              "");
    chunk.resize(chunk.size() - 4);  // a state one value short
    ASSERT_EQ(userpresets::Save(Folder(), "short", identity.uniqueId, identity.version, identity.parameterCount, chunk),
              "");
    const std::vector<std::uint8_t> whole = presetfile::ReadFile(Folder() / "whole.fxp");
    std::ofstream(Folder() / "cut.fxp", std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size() - 10));

    EXPECT_EQ(Labels(), (std::vector<std::string>{"cut (damaged)", "short (damaged)", "whole", "Save preset\u2026"}));
    const double gain = slider(2);
    Pick("short (damaged)");
    Pick("cut (damaged)");
    EXPECT_EQ(slider(2), gain);
    Pick("whole");
    EXPECT_EQ(slider(2), 9);
}

UserCabinet SomeCabinet() {
    UserCabinet cabinet{"room.wav", 48000, {std::vector<float>(480), std::vector<float>(480)}};
    for (std::size_t i = 0; i < 480; ++i) {
        cabinet.channels[0][i] = 0.5f / static_cast<float>(i + 1);
        cabinet.channels[1][i] = -0.25f / static_cast<float>(i + 1);
    }
    return cabinet;
}

// A sound with the user's cabinet keeps it: saved from the panel with the
// cabinet the effect plays, listed whole, and loaded back with it.
TEST_F(PanelUserPresetsTest, APresetKeepsTheUsersCabinetThroughSaveAndLoad) {
    const UserCabinet cabinet = SomeCabinet();
    hosted.effect().UseUserCabinet(std::make_shared<const UserCabinet>(cabinet));
    slider(Slider::Cabinet) = 1;
    slider(Slider::CabinetType) = UserCabinetOption;
    slider(2) = 6;  // gain
    Pick("Save preset\u2026");
    Type("With room\r");
    ASSERT_TRUE(std::filesystem::exists(Folder() / "With room.fxp"));
    const std::vector<std::uint8_t> chunk =
        userpresets::ReadChunk(Folder() / "With room.fxp", OurPresetIdentity().uniqueId, PresetChunkProblem);
    const std::optional<UserCabinet> saved = PresetCabinetOf(chunk);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, cabinet.name);
    EXPECT_EQ(saved->sampleRate, cabinet.sampleRate);
    EXPECT_EQ(saved->channels, cabinet.channels);

    hosted.effect().UseUserCabinet(nullptr);
    slider(Slider::CabinetType) = 0;
    slider(2) = 1;
    Pick("With room");
    EXPECT_DOUBLE_EQ(slider(2), 6);
    EXPECT_DOUBLE_EQ(slider(Slider::CabinetType), UserCabinetOption);
    const std::shared_ptr<const UserCabinet> loaded = hosted.effect().UserCabinetInUse();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->channels, cabinet.channels);
}

// A preset whose cabinet is damaged is refused whole: listed as damaged, and
// picking it changes neither the settings nor the cabinet.
TEST_F(PanelUserPresetsTest, APresetWithADamagedCabinetIsListedAsDamagedAndLoadsNothing) {
    const PresetIdentity& identity = OurPresetIdentity();
    PresetSettings settings{};
    for (std::size_t p = 0; p < PreampParameters.size(); ++p) settings[p] = PreampParameters[p].defaultValue;
    settings[1] = 9;  // gain
    const UserCabinet cabinet = SomeCabinet();
    const std::vector<std::uint8_t> whole = PresetChunkOf(settings, &cabinet);
    ASSERT_EQ(PresetChunkProblem(whole), "");
    std::vector<std::uint8_t> cut = whole;
    cut.resize(cut.size() - 4);  // the last sample missing
    std::vector<std::uint8_t> notANumber = whole;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(notANumber.data() + notANumber.size() - 8, &nan, sizeof nan);
    for (const auto& [name, chunk] : {std::pair{"cut", cut}, std::pair{"nan", notANumber}})
        ASSERT_EQ(
            userpresets::Save(Folder(), name, identity.uniqueId, identity.version, identity.parameterCount, chunk), "");

    EXPECT_EQ(Labels(), (std::vector<std::string>{"cut (damaged)", "nan (damaged)", "Save preset\u2026"}));
    const double gain = slider(2);
    Pick("cut (damaged)");
    Pick("nan (damaged)");
    EXPECT_EQ(slider(2), gain);
    EXPECT_EQ(hosted.effect().UserCabinetInUse(), nullptr);
}

// The bar's previous and next walk the user's presets after the factory
// bank, with their settings; a damaged one is not walked to.
TEST_F(PanelUserPresetsTest, PreviousAndNextWalkOnFromTheBankIntoTheUsersPresets) {
    const PresetIdentity& identity = OurPresetIdentity();
    PresetSettings settings{};
    for (std::size_t p = 0; p < PreampParameters.size(); ++p) settings[p] = PreampParameters[p].defaultValue;
    settings[1] = 0.25;  // gain
    ASSERT_EQ(userpresets::Save(Folder(), "Mine", identity.uniqueId, identity.version, identity.parameterCount,
                                PresetChunkOf(settings)),
              "");
    std::ofstream(Folder() / "Bad.fxp") << "not a preset";
    const std::vector<ListedPreset> list = PresetList();
    ASSERT_EQ(list.size(), FactoryPresetBank().size() + 1);
    EXPECT_EQ(list.back().name, "Mine");
    EXPECT_TRUE(SettingsShowPreset(settings, list.back().values));
    const ListedPreset* next = SteppedPreset(list, std::string(FactoryPresetBank().back().name), 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name, "Mine");
    next = SteppedPreset(list, "Mine", 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name, FactoryPresetBank().front().name) << "wraps around to the bank";
}

}  // namespace
