// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's menu: a right click away from the controls opens it (on a
// control it keeps setting the default); it changes the size, resets every
// parameter with one gesture per change, is worked by keys, closes by Escape,
// by a click outside and with the editor, offers the factory presets (a pick
// is one gesture per change, the matching preset marked) and takes sections
// from others; its cabinet section switches the cabinet and picks a factory
// one, each change a gesture of its own.
#include "panel_TestScaledPanel.h"

#include "editor/PanelMenu.h"
#include "effect/FactoryPresets.h"
#include "effect/cabinet/FactoryCabinets.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Drives the menu through mouse and key events sent to the open editor, then checks the outcome on
// three sides: the sliders, the calls the test host recorded, and the sections the window builds
// for the menu. OpenMenu has to come before Click or Key, since picking a size, Escape or a click
// outside closes the menu again. Sections are addressed by position, so the constants below must
// follow the order in which the window lists them. Tests that count gestures clear the host's
// recorded calls before opening the menu, which keeps the set-up out of the count.
constexpr double EmptyX = 50;  // the cabinet above the control strip
constexpr double EmptyY = 50;
constexpr std::size_t SizeSection = 0;
constexpr std::size_t ResetSection = 1;
constexpr std::size_t PresetSection = 2;
constexpr std::size_t CabinetSection = 3;
constexpr std::size_t RecentCabinetSection = 4;
// The last of the window's own sections: Up from the first item wraps into it, and a section added
// from outside lands one place after it.
constexpr std::size_t UserPresetSection = 5;

class PanelMenuTest : public ScaledPanel {
protected:
    void SetUp() override {
        ScaledPanel::SetUp();
        Open();
    }

    // Looked up anew on each call and usable only while the editor is open, because Menu() is null
    // once it has closed.
    PanelMenu& menu() { return *editor().getWindow().Menu(); }
    void OpenMenu(double x = EmptyX) {
        Down(x, EmptyY, kRButton);
        Up(x, EmptyY);
        ASSERT_TRUE(menu().isOpen());
    }
    // A click on an item, in the middle of its row (the menu's boxes are the
    // editor's pixels, the clicks the panel's below the bar).
    void Click(std::size_t section, std::size_t item) {
        const CRect row = menu().itemBox(section, item);
        // An empty box stops here, before a click is sent to a point that belongs to no row.
        ASSERT_FALSE(row.isEmpty());
        const double x = (row.left + row.right) / 2;
        const double y = (row.top + row.bottom) / 2 - editor().getWindow().PanelTop();
        Down(x, y);
        Up(x, y);
    }
    void Key(CKeyCode key) {
        frame().keyDown(key);
        frame().keyUp(key);
        Pass();
    }
    // Sets the virtual key alone and leaves the character at its default, unlike CKeyCode{27, 0,
    // 0}, which carries Escape as a character.
    static CKeyCode Virtual(std::uint8_t virt) {
        CKeyCode key;
        key.virt = virt;
        return key;
    }
    // "Automatic" comes first, then the sizes.
    std::size_t SizeItem(int percent) {
        for (std::size_t i = 0; i < kPanelScalePercents.size(); ++i)
            if (kPanelScalePercents[i] == percent) return i + 1;
        ADD_FAILURE() << percent << " % is not offered";
        return 0;
    }
    // Counts parameters from 0 and does not take slider numbers: parameter 8 is the output, which
    // is slider 16. The value is the host's normalized one, not in the slider's own unit.
    void SetSliderAsHost(int parameter, float normalized) { hosted.setParameter(parameter, normalized); }
};

TEST_F(PanelMenuTest, ARightClickAwayFromTheControlsOpensIt) {
    OpenMenu();
    EXPECT_TRUE(menu().getBox().pointInside(CPoint(EmptyX + 1, EmptyY + 1)));
    // Neither index is expected to be 9, so a call that returned true without writing them would
    // fail below.
    std::size_t section = 9, item = 9;
    ASSERT_TRUE(menu().highlighted(section, item));
    EXPECT_EQ(section, SizeSection);
    EXPECT_EQ(item, 0u) << "the first item is highlighted";
}

TEST_F(PanelMenuTest, ARightClickOnAKnobStillSetsItsDefault) {
    slider(1) = 10;
    Down(KnobX(1), KnobY, kRButton);
    Up(KnobX(1), KnobY);
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(slider(1), 50);
}

// Following the host is "Automatic"; a size the user picked is marked instead.
TEST_F(PanelMenuTest, TheCurrentSizeIsMarked) {
    HostScale(1.5);
    // 0 means no choice and has to run first, as ChooseScale lasts for the rest of the test. In
    // that round no percentage may be marked, although the host asks for 150 %.
    for (const int chosen : {0, 200}) {
        if (chosen != 0) editor().getWindow().ChooseScale(chosen / 100.0);
        const std::vector<PanelMenuSection> sections = editor().getWindow().MenuSections();
        ASSERT_GE(sections.size(), 2u);
        EXPECT_EQ(sections[SizeSection].title, "Size");
        ASSERT_EQ(sections[SizeSection].items.size(), kPanelScalePercents.size() + 1);
        EXPECT_EQ(sections[SizeSection].items[0].label, "Automatic");
        EXPECT_EQ(sections[SizeSection].items[0].checked, chosen == 0);
        for (std::size_t i = 0; i < kPanelScalePercents.size(); ++i) {
            EXPECT_EQ(sections[SizeSection].items[i + 1].label, std::to_string(kPanelScalePercents[i]) + " %");
            EXPECT_EQ(sections[SizeSection].items[i + 1].checked, kPanelScalePercents[i] == chosen) << i;
        }
    }
}

// "Automatic" gives the choice up: the panel follows the host again, and the
// next editor too.
TEST_F(PanelMenuTest, AutomaticFollowsTheHostAgain) {
    OpenMenu();
    Click(SizeSection, SizeItem(200));
    ASSERT_EQ(frame().getScale(), 2.0);
    // The host's scale is remembered while the user's choice overrides it: picking "Automatic"
    // below goes to 1.5 with no further word from the host.
    HostScale(1.5);
    EXPECT_EQ(frame().getScale(), 2.0) << "the user's choice wins over the host";
    OpenMenu();
    Click(SizeSection, 0);
    EXPECT_EQ(frame().getScale(), 1.5);
    // The choice is given up by removing the file, not by writing another value into it.
    EXPECT_FALSE(std::filesystem::exists(scratch / "panel.conf"));
    HostScale(1.25);
    EXPECT_EQ(frame().getScale(), 1.25);
}

TEST_F(PanelMenuTest, ASizeClickedResizesAndIsRemembered) {
    OpenMenu();
    Click(SizeSection, SizeItem(200));
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(frame().getScale(), 2.0);
    ASSERT_EQ(host.sizeRequests.size(), 1u);
    // Twice the panel's width of 704.
    EXPECT_EQ(host.sizeRequests[0].width, 1408);
    std::string line;
    std::getline(std::ifstream(scratch / "panel.conf"), line);
    EXPECT_EQ(line, "scale=200");

    // The menu opens at the new size too, where the pointer is.
    OpenMenu();
    Click(SizeSection, SizeItem(125));
    EXPECT_EQ(frame().getScale(), 1.25);
}

TEST_F(PanelMenuTest, KeysMoveThroughTheItemsAndPick) {
    OpenMenu();
    Key(Virtual(kVirtualKeyUp));  // wraps to the last item
    std::size_t section = 0, item = 0;
    ASSERT_TRUE(menu().highlighted(section, item));
    EXPECT_EQ(section, UserPresetSection);
    EXPECT_EQ(item, 0u) << "no user presets: \"Save preset\u2026\" alone";
    // Five presses in all: the first wraps to item 0, the other four walk to item 4, which is
    // SizeItem(175) with "Automatic" counted first.
    Key(Virtual(kVirtualKeyDown));  // back to Automatic
    Key(Virtual(kVirtualKeyDown));  // 100 %
    Key(Virtual(kVirtualKeyDown));
    Key(Virtual(kVirtualKeyDown));
    Key(Virtual(kVirtualKeyDown));  // 175 %
    ASSERT_TRUE(menu().highlighted(section, item));
    EXPECT_EQ(item, SizeItem(175));
    Key(Virtual(kVirtualKeyReturn));
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(frame().getScale(), 1.75);
}

TEST_F(PanelMenuTest, EscapeClosesWithoutPicking) {
    // Escape may arrive as a virtual key or as the character 27, and both must close the menu. The
    // second round also shows that the menu opens again after an Escape.
    for (const CKeyCode escape : {Virtual(kVirtualKeyEscape), CKeyCode{27, 0, 0}}) {
        OpenMenu();
        Key(Virtual(kVirtualKeyDown));
        Key(escape);
        EXPECT_FALSE(menu().isOpen());
        EXPECT_EQ(frame().getScale(), 1.0);
        EXPECT_TRUE(host.sizeRequests.empty());
    }
}

TEST_F(PanelMenuTest, AClickOutsideClosesItAndReachesNoControl) {
    OpenMenu(300);  // the menu moves left to fit, leaving the first knob clear
    ASSERT_FALSE(menu().getBox().pointInside(CPoint(KnobX(1), KnobY)));
    const double before = slider(1);
    Down(KnobX(1), KnobY);
    // The drag is part of the check: the move and the release that follow the closing press must
    // not reach the knob either.
    Move(KnobX(1), KnobY - 50);
    Up(KnobX(1), KnobY - 50);
    EXPECT_FALSE(menu().isOpen());
    EXPECT_EQ(slider(1), before) << "the click that closed the menu moved no knob";
    // The same gesture with the menu closed, as proof that it would have moved the knob.
    Down(KnobX(1), KnobY);
    Move(KnobX(1), KnobY - 50);
    Up(KnobX(1), KnobY - 50);
    EXPECT_NE(slider(1), before) << "the next click does";
}

TEST_F(PanelMenuTest, ResetSetsEveryParameterBackWithOneGesturePerChange) {
    SetSliderAsHost(0, 0.1f);   // HP cut
    SetSliderAsHost(2, 0.3f);   // gain
    SetSliderAsHost(8, 0.25f);  // output
    host.opcodes.clear();
    host.automations.clear();
    OpenMenu();
    Click(ResetSection, 0);
    for (const auto& [number, value] : sliderDefaults) EXPECT_EQ(slider(number), value) << "slider " << number;

    // Keeps the three gesture calls in the order they came and drops other opcodes, so begin,
    // automate and end must follow one another for each change; three begins in a row would fail.
    std::vector<vst2::Int32> gestures;
    for (const vst2::Int32 opcode : host.opcodes)
        if (opcode == vst2::audioMasterBeginEdit || opcode == vst2::audioMasterAutomate ||
            opcode == vst2::audioMasterEndEdit)
            gestures.push_back(opcode);
    const std::vector<vst2::Int32> perChange{vst2::audioMasterBeginEdit, vst2::audioMasterAutomate,
                                             vst2::audioMasterEndEdit};
    std::vector<vst2::Int32> expected;
    for (int change = 0; change < 3; ++change) expected.insert(expected.end(), perChange.begin(), perChange.end());
    EXPECT_EQ(gestures, expected);
    ASSERT_EQ(host.automations.size(), 3u);
    EXPECT_EQ(host.automations[0].index, 0);
    EXPECT_EQ(host.automations[1].index, 2);
    EXPECT_EQ(host.automations[2].index, 8);
    EXPECT_FLOAT_EQ(host.automations[2].value, hosted.record()->getParameter(hosted.record(), 8));

    host.opcodes.clear();
    OpenMenu();
    Click(ResetSection, 0);
    // The automations were not cleared this time, so 3 is still the count from the first reset.
    EXPECT_TRUE(host.automations.size() == 3u) << "nothing left to change, nothing sent";
}

TEST_F(PanelMenuTest, ClosingTheEditorClosesTheMenu) {
    OpenMenu();
    hosted.dispatch(vst2::effEditClose);
    EXPECT_EQ(editor().getWindow().Menu(), nullptr);
    Open();
    // Reopening must not bring the menu back, though it was open when the editor closed.
    EXPECT_FALSE(menu().isOpen());
}

TEST_F(PanelMenuTest, OthersCanAddSections) {
    int runs = 0;
    editor().getWindow().AddMenuSection([&runs] {
        return PanelMenuSection{"Presets", {{"Clean", false, [&runs] { ++runs; }}}};
    });
    OpenMenu();
    // Found by position, because this section shares the title "Presets" with the factory one.
    Click(UserPresetSection + 1, 0);
    EXPECT_EQ(runs, 1);
}

TEST_F(PanelMenuTest, APresetPickedIsOneGesturePerChangeAndThenMarked) {
    const std::vector<PanelMenuSection> before = editor().getWindow().MenuSections();
    ASSERT_GT(before.size(), PresetSection);
    ASSERT_EQ(before[PresetSection].title, "Presets");
    ASSERT_EQ(before[PresetSection].items.size(), FactoryPresetBank().size());
    for (const PanelMenuItem& item : before[PresetSection].items) EXPECT_FALSE(item.checked) << item.label;

    const std::size_t pick = 3;
    const FactoryPreset& preset = FactoryPresetBank()[pick];
    // Counted before the pick, against the values still set: a parameter that already shows the
    // preset's value gets no gesture. SettingShows decides what counts as the same, here and in
    // the check after the pick.
    int changes = 0;
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        changes += SettingShows(PreampParameters[p], slider(PreampParameters[p].slider), preset.values[p]) ? 0 : 1;
    host.opcodes.clear();
    host.automations.clear();
    OpenMenu();
    Click(PresetSection, pick);
    for (std::size_t p = 0; p < PreampParameters.size(); ++p)
        EXPECT_TRUE(SettingShows(PreampParameters[p], slider(PreampParameters[p].slider), preset.values[p]))
            << PreampParameters[p].name;
    int begins = 0, ends = 0;
    for (const vst2::Int32 opcode : host.opcodes) {
        begins += opcode == vst2::audioMasterBeginEdit ? 1 : 0;
        ends += opcode == vst2::audioMasterEndEdit ? 1 : 0;
    }
    EXPECT_EQ(begins, changes);
    EXPECT_EQ(ends, changes);
    EXPECT_EQ(host.automations.size(), static_cast<std::size_t>(changes));

    const std::vector<PanelMenuSection> after = editor().getWindow().MenuSections();
    for (std::size_t i = 0; i < after[PresetSection].items.size(); ++i)
        EXPECT_EQ(after[PresetSection].items[i].checked, i == pick) << after[PresetSection].items[i].label;
}

}  // namespace

TEST_F(PanelMenuTest, TheCabinetSectionSwitchesAndPicksAsPanelEdits) {
    // Indexes into PreampParameters, which are also the numbers reported to the host; the slider
    // number comes from the table entry's own field.
    constexpr int On = ParameterIndex("Cabinet");
    constexpr int Type = ParameterIndex("Cabinet Type");
    struct Case {
        const char* what;
        std::size_t item;  // 0: "On", then the factory cabinets
        double on, type;   // the sliders after the pick
        // Parameter indexes in the order they are sent: when both change, the switch is reported
        // before the type.
        std::vector<vst2::Int32> automated;
    };
    // Run in order from a fresh instance (cabinet off, the first type).
    const std::vector<Case> cases{
        {"a factory cabinet switches it on", 3, 1, 2, {On, Type}},
        {"the same one again changes nothing", 3, 1, 2, {}},
        {"On switches it off and keeps the type", 0, 0, 2, {On}},
        {"On again switches it back on", 0, 1, 2, {On}},
        {"another one while on changes the type alone", 1, 1, 0, {Type}},
    };
    // Each case starts from what the one before it left: the second finds type 2 already on and so
    // expects no automation. Adding or moving a case changes what the later ones must expect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.opcodes.clear();
        host.automations.clear();
        OpenMenu();
        const std::vector<PanelMenuSection> shown = editor().getWindow().MenuSections();
        ASSERT_GT(shown.size(), CabinetSection);
        ASSERT_EQ(shown[CabinetSection].title, "Cabinet");
        // Then "Load impulse response…" (and, where it cannot be used, why).
        ASSERT_GE(shown[CabinetSection].items.size(), 2 + FactoryCabinetBank().size());
        EXPECT_EQ(shown[CabinetSection].items[1 + FactoryCabinetBank().size()].label, "Load impulse response\u2026");
        EXPECT_EQ(shown[RecentCabinetSection].title, "Recent impulse responses");
        // Item 3 gives type 2, because item 0 is "On" and the cabinets start at item 1.
        Click(CabinetSection, c.item);
        EXPECT_EQ(slider(PreampParameters[On].slider), c.on);
        EXPECT_EQ(slider(PreampParameters[Type].slider), c.type);
        std::vector<vst2::Int32> automated;
        for (const auto& automation : host.automations) automated.push_back(automation.index);
        EXPECT_EQ(automated, c.automated);
        int begins = 0, ends = 0;
        for (const vst2::Int32 opcode : host.opcodes) {
            begins += opcode == vst2::audioMasterBeginEdit ? 1 : 0;
            ends += opcode == vst2::audioMasterEndEdit ? 1 : 0;
        }
        // One begin and one end per parameter reported: switching on with a new type makes two
        // gestures, not one around both.
        EXPECT_EQ(begins, static_cast<int>(c.automated.size()));
        EXPECT_EQ(ends, static_cast<int>(c.automated.size()));

        const PanelMenuSection after = editor().getWindow().MenuSections()[CabinetSection];
        EXPECT_EQ(after.items[0].checked, c.on == 1);
        for (std::size_t i = 1; i <= FactoryCabinetBank().size(); ++i) {
            EXPECT_EQ(after.items[i].label, FactoryCabinetBank()[i - 1].name);
            // The type stays marked while the cabinet is off: in the third case "On" is unmarked
            // and item 3, type 2, keeps its mark.
            EXPECT_EQ(after.items[i].checked, static_cast<double>(i - 1) == c.type) << after.items[i].label;
        }
    }
}
