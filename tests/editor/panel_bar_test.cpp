// SPDX-License-Identifier: GPL-3.0-or-later
// The bar above the panel in the VST 2.x editor on the offscreen frame, at
// 100, 150 and 200 %: previous and next walk the factory bank, the name is
// marked once the settings leave the preset, Oversample is one gesture per
// change, the A/B slots switch and copy, the menu and size buttons open the
// menu, the cabinet's button switches the cabinet, and the keys reach every
// control. A second right click closes the
// menu without picking.
#include "panel_TestScaledPanel.h"

#include "editor/PanelBar.h"
#include "editor/PanelMenu.h"
#include "effect/FactoryPresets.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Control = PanelBar::Control;

constexpr int OversampleSlider = 20;
constexpr vst2::Int32 OversampleParameter = 9;

class PanelBarAt : public ScaledPanel, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        ScaledPanel::SetUp();
        HostScale(GetParam());
        Open();
        ASSERT_EQ(frame().getScale(), GetParam());
        ASSERT_NE(bar(), nullptr);
        host.opcodes.clear();
        host.automations.clear();
    }

    PanelBar* bar() { return editor().getWindow().Bar(); }
    PanelMenu& menu() { return *editor().getWindow().Menu(); }
    std::string Name() { return bar()->getModel().PresetName(); }
    bool Modified() { return bar()->getModel().PresetModified(); }

    // A left click in the middle of a control, in device pixels as the window
    // sends it; the bar's action runs at the idle that follows.
    void Click(Control control, std::size_t option = 0, std::int32_t buttons = kLButton) {
        const CRect box = bar()->controlBox(control, option);
        const CPoint at((box.left + box.right) / 2 * frame().getScale(),
                        (box.top + box.bottom) / 2 * frame().getScale());
        frame().mouseDown(at, buttons);
        frame().mouseUp(at, buttons);
        Pass();
    }
    void Key(std::int32_t character, std::uint8_t virt = 0, std::uint8_t modifier = 0) {
        CKeyCode key{character, virt, modifier};
        frame().keyDown(key);
        frame().keyUp(key);
        Pass();
    }
    // The gestures the host heard, as parameter numbers of whole
    // begin-change-end triples; a broken triple fails the test.
    std::vector<vst2::Int32> Gestures() {
        std::vector<vst2::Int32> opcodes;
        for (const vst2::Int32 opcode : host.opcodes)
            if (opcode == vst2::audioMasterBeginEdit || opcode == vst2::audioMasterAutomate ||
                opcode == vst2::audioMasterEndEdit)
                opcodes.push_back(opcode);
        std::vector<vst2::Int32> changed;
        EXPECT_EQ(opcodes.size(), 3 * host.automations.size());
        for (std::size_t i = 0; i < host.automations.size() && 3 * i + 2 < opcodes.size(); ++i) {
            EXPECT_EQ(opcodes[3 * i], vst2::audioMasterBeginEdit);
            EXPECT_EQ(opcodes[3 * i + 1], vst2::audioMasterAutomate);
            EXPECT_EQ(opcodes[3 * i + 2], vst2::audioMasterEndEdit);
            changed.push_back(host.automations[i].index);
        }
        host.opcodes.clear();
        host.automations.clear();
        return changed;
    }
    void ExpectSettingsOf(const FactoryPreset& preset) {
        for (std::size_t p = 0; p < PreampParameters.size(); ++p)
            EXPECT_TRUE(SettingShows(PreampParameters[p], slider(PreampParameters[p].slider), preset.values[p]))
                << preset.name << ": " << PreampParameters[p].name;
    }
};

TEST_P(PanelBarAt, PreviousAndNextWalkTheBankAndTheNameIsMarkedOnceLeft) {
    const auto bank = FactoryPresetBank();
    EXPECT_EQ(Name(), "") << "the defaults are no preset";
    Click(Control::Next);
    EXPECT_EQ(Name(), bank[0].name);
    EXPECT_FALSE(Modified());
    ExpectSettingsOf(bank[0]);
    EXPECT_FALSE(Gestures().empty()) << "each change a gesture";
    Click(Control::Next);
    EXPECT_EQ(Name(), bank[1].name);
    ExpectSettingsOf(bank[1]);
    Click(Control::Previous);
    Click(Control::Previous);
    EXPECT_EQ(Name(), bank.back().name) << "wraps around";
    ExpectSettingsOf(bank.back());

    // A knob turned: the name stays, marked.
    Down(KnobX(8), KnobY);
    Move(KnobX(8), KnobY - 20);
    Up(KnobX(8), KnobY - 20);
    EXPECT_EQ(Name(), bank.back().name);
    EXPECT_TRUE(Modified());
    Click(Control::Next);
    EXPECT_EQ(Name(), bank[0].name) << "next from the preset the settings left";
    EXPECT_FALSE(Modified());
}

TEST_P(PanelBarAt, OversampleIsOneGesturePerChange) {
    for (const std::size_t option : {0u, 3u, 1u, 2u}) {
        const bool changes = slider(OversampleSlider) != static_cast<double>(option);
        Click(Control::Oversample, option);
        EXPECT_EQ(slider(OversampleSlider), static_cast<double>(option));
        EXPECT_EQ(bar()->getModel().Oversample(), option);
        EXPECT_EQ(Gestures(), changes ? std::vector<vst2::Int32>{OversampleParameter} : std::vector<vst2::Int32>{})
            << option;
    }
}

TEST_P(PanelBarAt, ABSwitchesAndCopiesWholeSettings) {
    const FactoryPreset& a = FactoryPresetBank()[2];
    const FactoryPreset& b = FactoryPresetBank()[8];
    Click(Control::Next);
    Click(Control::Next);
    Click(Control::Next);
    ExpectSettingsOf(a);
    Click(Control::SlotB);
    EXPECT_EQ(bar()->getModel().Slot(), 1u);
    ExpectSettingsOf(a);
    EXPECT_TRUE(Gestures().size() > 0) << "from the walk";
    Click(Control::SlotB);
    EXPECT_TRUE(Gestures().empty()) << "B starts as a copy of A, and B again changes nothing";
    for (int step = 0; step < 6; ++step) Click(Control::Next);
    ExpectSettingsOf(b);
    Gestures();

    // Back to A: every parameter the two differ in is a gesture of its own.
    std::vector<vst2::Int32> differing;
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        if (!SettingShows(PreampParameters[p], a.values[p], b.values[p])) differing.push_back(static_cast<int>(p));
    Click(Control::SlotA);
    EXPECT_EQ(bar()->getModel().Slot(), 0u);
    ExpectSettingsOf(a);
    EXPECT_EQ(Name(), a.name);
    EXPECT_EQ(Gestures(), differing);
    Click(Control::SlotB);
    ExpectSettingsOf(b);
    EXPECT_EQ(Name(), b.name);
    EXPECT_EQ(Gestures(), differing);

    // B copied over A: switching changes nothing any more.
    Click(Control::Copy);
    Click(Control::SlotA);
    ExpectSettingsOf(b);
    EXPECT_TRUE(Gestures().empty());
}

TEST_P(PanelBarAt, TheMenuAndSizeButtonsOpenTheMenuAndARightClickClosesIt) {
    Click(Control::Menu);
    ASSERT_TRUE(menu().isOpen());
    const std::size_t sections = editor().getWindow().MenuSections().size();
    EXPECT_GT(sections, 2u);
    std::size_t section = 9, item = 9;
    // The second right click closes it, without picking the item under it.
    const CRect first = menu().itemBox(0, 0);
    const CPoint onItem((first.left + 5) * frame().getScale(), (first.top + 5) * frame().getScale());
    frame().mouseDown(onItem, kRButton);
    frame().mouseUp(onItem, kRButton);
    Pass();
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(frame().getScale(), GetParam()) << "Automatic was not picked";
    EXPECT_FALSE(std::filesystem::exists(scratch / "panel.conf"));

    Click(Control::Size);
    ASSERT_TRUE(menu().isOpen());
    ASSERT_TRUE(menu().highlighted(section, item));
    EXPECT_EQ(section, 0u);
    EXPECT_TRUE(menu().itemBox(1, 0).isEmpty()) << "the size button's menu holds Size alone";
    // Automatic, 100 %, 125 %, 150 %: picking 150 % by keys.
    Key(0, kVirtualKeyDown);
    Key(0, kVirtualKeyDown);
    Key(0, kVirtualKeyDown);
    Key(0, kVirtualKeyReturn);
    EXPECT_EQ(frame().getScale(), 1.5);
}

TEST_P(PanelBarAt, KeysReachEveryControl) {
    Key('\t');
    EXPECT_EQ(bar()->focused(), Control::Previous);
    Key('\t', 0, kModifierShift);
    EXPECT_EQ(bar()->focused(), Control::Size) << "Shift+Tab goes back, wrapping";
    Key('\t');
    Key('\t');
    EXPECT_EQ(bar()->focused(), Control::Next);
    Key(' ');
    EXPECT_EQ(Name(), FactoryPresetBank()[0].name);
    Key('\t');
    EXPECT_EQ(bar()->focused(), Control::Preset);
    Key(0, kVirtualKeyDown);
    EXPECT_EQ(Name(), FactoryPresetBank()[1].name);
    Key(0, kVirtualKeyUp);
    EXPECT_EQ(Name(), FactoryPresetBank()[0].name);

    Key('\t');
    Key('\t');
    EXPECT_EQ(bar()->focused(), Control::Cabinet);
    Key('\t');
    EXPECT_EQ(bar()->focused(), Control::Oversample);
    Gestures();
    ASSERT_EQ(slider(OversampleSlider), 2) << "4x, as the preset has it";
    Key(0, kVirtualKeyUp);
    EXPECT_EQ(slider(OversampleSlider), 1);
    Key(0, kVirtualKeyUp);
    Key(0, kVirtualKeyUp);
    EXPECT_EQ(slider(OversampleSlider), 0) << "stops at Off";
    Key('\r');
    EXPECT_EQ(slider(OversampleSlider), 1) << "Enter steps through the choices";
    EXPECT_EQ(Gestures(), (std::vector<vst2::Int32>{OversampleParameter, OversampleParameter, OversampleParameter}));

    Key('\t');
    Key('\t');
    EXPECT_EQ(bar()->focused(), Control::SlotB);
    Key('\r');
    EXPECT_EQ(bar()->getModel().Slot(), 1u);
    Key(0, kVirtualKeyEscape);
    EXPECT_EQ(bar()->focused(), Control::Count);
    Key(0, kVirtualKeyDown);
    EXPECT_EQ(bar()->getModel().Slot(), 1u) << "without the focus the bar takes no keys";
}

// The cabinet's button names the cabinet Cabinet Type chooses, lit while it
// plays; a click switches it, one gesture, and leaves the type alone.
TEST_P(PanelBarAt, TheCabinetShowsItsNameAndAClickSwitchesIt) {
    constexpr int On = ParameterIndex("Cabinet");
    constexpr int Type = ParameterIndex("Cabinet Type");
    slider(PreampParameters[Type].slider) = 2;
    EXPECT_EQ(bar()->getModel().CabinetName(), "4x12 Closed Back");
    for (const double on : {1.0, 0.0}) {
        SCOPED_TRACE(on);
        Click(Control::Cabinet);
        EXPECT_EQ(slider(PreampParameters[On].slider), on);
        EXPECT_EQ(bar()->getModel().CabinetOn(), on == 1);
        EXPECT_EQ(Gestures(), (std::vector<vst2::Int32>{On}));
        EXPECT_EQ(slider(PreampParameters[Type].slider), 2);
    }
    slider(PreampParameters[Type].slider) = 5;
    EXPECT_EQ(bar()->getModel().CabinetName(), "User") << "no file loaded: the option's own name";
}

INSTANTIATE_TEST_SUITE_P(Scale, PanelBarAt, ::testing::Values(1.0, 1.5, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Percent" + std::to_string(static_cast<int>(info.param * 100));
                         });

}  // namespace
