// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a user's impulse response from the panel's menu in the VST 2.x
// editor, with a stand-in dialog program first on PATH: a picked file plays
// as the user cabinet (Cabinet on, Cabinet Type User, each a host gesture),
// is listed as recent and named on the bar; a cancel changes nothing; a
// failing dialog and a refused file say why over the panel and change
// nothing; the panel keeps working while the dialog is open, and closing the
// editor ends the dialog; without a dialog program the item is greyed with
// the reason; a recent file that is gone is said so and taken off.
#include "FakeDialogProgram.h"
#include "TestAudio.h"
#include "panel_TestScaledPanel.h"

#include "editor/PanelBar.h"
#include "editor/PanelMenu.h"
#include "editor/PanelMessage.h"
#include "panel/CabinetMenu.h"
#include "panel/RecentCabinets.h"

#include <sndfile.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double EmptyX = 50;
constexpr double EmptyY = 50;
constexpr std::size_t CabinetItems = 3;
constexpr std::size_t RecentItems = 4;
constexpr int On = ParameterIndex("Cabinet");
constexpr int Type = ParameterIndex("Cabinet Type");
constexpr double UserType = 5;

class PanelCabinetFilesTest : public ScaledPanel {
protected:
    void SetUp() override {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        savedConfig = config ? config : "";
        setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
        dialog = std::make_unique<FakeDialogProgram>(scratch / "bin");
        ScaledPanel::SetUp();
        Open();
        host.opcodes.clear();
        host.automations.clear();
    }
    void TearDown() override {
        ScaledPanel::TearDown();
        dialog.reset();
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    }

    PanelMenu& menu() { return *editor().getWindow().Menu(); }
    PanelMessage& message() { return *editor().getWindow().Message(); }
    PanelMenuSection Section(std::size_t section) { return editor().getWindow().MenuSections().at(section); }
    std::optional<std::size_t> Item(std::size_t section, const std::string& label) {
        const PanelMenuSection shown = Section(section);
        for (std::size_t i = 0; i < shown.items.size(); ++i)
            if (shown.items[i].label == label) return i;
        return std::nullopt;
    }
    // Opens the menu and clicks the item with the label, by mouse.
    void Pick(std::size_t section, const std::string& label) {
        Down(EmptyX, EmptyY, kRButton);
        Up(EmptyX, EmptyY);
        ASSERT_TRUE(menu().isOpen());
        const std::optional<std::size_t> item = Item(section, label);
        ASSERT_TRUE(item) << label;
        const CRect row = menu().itemBox(section, *item);
        const double x = (row.left + row.right) / 2;
        const double y = (row.top + row.bottom) / 2 - editor().getWindow().PanelTop();
        Down(x, y);
        Up(x, y);
    }
    bool Choosing() { return Item(CabinetItems, "A file dialog is open").has_value(); }
    // Idles as the host would until the dialog has answered (10 s at most).
    void AwaitAnswer() {
        for (int tries = 0; tries < 1000 && Choosing(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Pass();
        }
        ASSERT_FALSE(Choosing());
    }
    std::vector<vst2::Int32> Automated() {
        std::vector<vst2::Int32> automated;
        for (const auto& automation : host.automations) automated.push_back(automation.index);
        host.automations.clear();
        host.opcodes.clear();
        return automated;
    }
    double Slider(int parameter) { return slider(PreampParameters[static_cast<std::size_t>(parameter)].slider); }
    std::filesystem::path Response() {
        const std::filesystem::path file = scratch / "ir.wav";
        Audio audio{1, 44100, std::vector<float>(256, 0.0f)};
        for (std::size_t n = 0; n < audio.samples.size(); ++n) audio.samples[n] = 0.5f / static_cast<float>(n + 1);
        writeAudio(file, audio, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        return file;
    }
    std::vector<std::filesystem::path> Recent() { return ReadRecentCabinets(RecentCabinetsFile()); }

    std::unique_ptr<FakeDialogProgram> dialog;
    std::string savedConfig;
};

TEST_F(PanelCabinetFilesTest, WhatTheDialogAnswersIsLoadedOrSaid) {
    const std::filesystem::path response = Response();
    std::ofstream(scratch / "notes.wav") << "not audio";
    struct Case {
        const char* what;
        std::string body;
        const char* title;  // the message shown; empty: none
        const char* says;   // part of its text
        std::vector<vst2::Int32> automated;
    };
    // In order: only the last one changes anything.
    const std::vector<Case> cases{
        {"cancelled", "exit 1", "", "", {}},
        {"a failing dialog", "exit 4", "No file loaded", "exit status 4", {}},
        {"a file that is no response",
         "echo '" + (scratch / "notes.wav").string() + "'",
         "Not loaded: notes.wav",
         "notes.wav",
         {}},
        {"a response", "echo '" + response.string() + "'", "", "", {On, Type}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog->Install(c.body);
        Pick(CabinetItems, LoadImpulseResponseLabel);
        AwaitAnswer();
        EXPECT_EQ(message().isOpen(), *c.title != '\0');
        if (message().isOpen()) {
            EXPECT_EQ(message().title(), c.title);
            EXPECT_NE(message().text().find(c.says), std::string::npos) << message().text();
            // A reason naming a long path is broken into lines the box holds.
            std::istringstream lines(message().text());
            for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 74u) << line;
            Down(EmptyX, EmptyY);  // a click closes it
            Up(EmptyX, EmptyY);
            EXPECT_FALSE(message().isOpen());
        }
        EXPECT_EQ(Automated(), c.automated);
    }
    EXPECT_EQ(Slider(On), 1);
    EXPECT_EQ(Slider(Type), UserType);
    ASSERT_NE(hosted.effect().UserCabinetInUse(), nullptr);
    EXPECT_EQ(hosted.effect().UserCabinetInUse()->name, "ir.wav");
    EXPECT_EQ(Recent(), std::vector<std::filesystem::path>{response});
    const std::optional<std::size_t> user = Item(CabinetItems, "User: ir.wav");
    ASSERT_TRUE(user);
    EXPECT_TRUE(Section(CabinetItems).items[*user].checked);
    EXPECT_EQ(editor().getWindow().Bar()->getModel().CabinetName(), "ir.wav");
    EXPECT_EQ(Section(RecentItems).items.at(0).label, "ir.wav");
}

TEST_F(PanelCabinetFilesTest, AnOpenDialogLeavesThePanelWorkingAndGoesWithTheEditor) {
    dialog->Install("exec /bin/sleep 60");
    Pick(CabinetItems, LoadImpulseResponseLabel);
    const long pid = dialog->Pid();
    ASSERT_GT(pid, 0);
    for (int pass = 0; pass < 5; ++pass) Pass();
    EXPECT_TRUE(Choosing());
    EXPECT_FALSE(Section(CabinetItems).items[*Item(CabinetItems, LoadImpulseResponseLabel)].enabled);
    // The knobs still turn while the dialog is open.
    Down(KnobX(1), KnobY, kRButton);
    Up(KnobX(1), KnobY);
    EXPECT_EQ(slider(1), 50);
    EXPECT_FALSE(FakeDialogProgram::Gone(pid));
    hosted.dispatch(vst2::effEditClose);
    EXPECT_TRUE(FakeDialogProgram::Gone(pid)) << "ended and reaped with the editor";
}

TEST_F(PanelCabinetFilesTest, WithoutADialogProgramTheItemIsGreyedWithTheReason) {
    const PanelMenuSection cabinet = Section(CabinetItems);
    const std::optional<std::size_t> load = Item(CabinetItems, LoadImpulseResponseLabel);
    ASSERT_TRUE(load);
    EXPECT_FALSE(cabinet.items[*load].enabled);
    ASSERT_GT(cabinet.items.size(), *load + 1);
    EXPECT_EQ(cabinet.items[*load + 1].label, "Needs zenity or kdialog");
    EXPECT_FALSE(cabinet.items[*load + 1].enabled);
    Pick(CabinetItems, LoadImpulseResponseLabel);
    EXPECT_TRUE(menu().isOpen()) << "a greyed item is not picked";
    EXPECT_EQ(Section(RecentItems).items.at(0).label, "None yet");
    EXPECT_FALSE(Section(RecentItems).items.at(0).enabled);
}

TEST_F(PanelCabinetFilesTest, ARecentFileLoadsAgainOrIsTakenOffWhenGone) {
    const std::filesystem::path response = Response();
    ASSERT_EQ(AddRecentCabinet(RecentCabinetsFile(), response), "");
    Pick(RecentItems, "ir.wav");
    Pass();
    EXPECT_EQ(Automated(), (std::vector<vst2::Int32>{On, Type}));
    EXPECT_FALSE(message().isOpen());

    std::filesystem::remove(response);
    Pick(RecentItems, "ir.wav (missing)");
    Pass();
    ASSERT_TRUE(message().isOpen());
    EXPECT_EQ(message().title(), "Not loaded: ir.wav");
    EXPECT_NE(message().text().find("no longer there"), std::string::npos);
    EXPECT_EQ(Recent(), std::vector<std::filesystem::path>{});
    EXPECT_EQ(Automated(), std::vector<vst2::Int32>{});
}

}  // namespace
