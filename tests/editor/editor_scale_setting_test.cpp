// SPDX-License-Identifier: GPL-3.0-or-later
// Where the panel's scale comes from (the user's choice, the host, the
// system, 100 %), and the settings file that keeps the user's choice: a
// missing or damaged file is no choice, and a write replaces the file whole.
#include "ScratchDirectory.h"
#include "editor/PanelScale.h"
#include "editor/ScaleSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how the panel's scale is chosen and how the choice is stored. A table of source triples
// goes through ResolvePanelScale, which takes the first usable value in the order user, host,
// system and falls back to 1.0. The file tests share a fixture that gives each of them a scratch
// folder and one path, on which WriteScaleSetting and ReadScaleSetting are run. The file holds a
// percentage in a "scale=" line while the functions deal in factors, so 175 in the file is 1.75 in
// the code.
struct SourcesCase {
    const char* name;
    PanelScaleSources sources;
    double scale;
};

TEST(PanelScale, TheFirstSourceThatSaysSomethingWins) {
    // An unusable value (NAN, 0.0) passes the choice on to the next source, but a usable one out
    // of range still wins and is brought to the nearest limit: 0.5 gives 1.0 and 4.0 gives 3.0.
    const std::vector<SourcesCase> cases{
        {"none", {}, 1.0},
        {"system only", {std::nullopt, std::nullopt, 1.5}, 1.5},
        {"host over system", {std::nullopt, 2.0, 1.5}, 2.0},
        {"user over both", {1.25, 2.0, 1.5}, 1.25},
        {"a host that says nothing usable", {std::nullopt, NAN, 1.5}, 1.5},
        {"a zero from the host", {std::nullopt, 0.0, 1.75}, 1.75},
        {"too small", {0.5, std::nullopt, std::nullopt}, 1.0},
        {"too large", {std::nullopt, std::nullopt, 4.0}, 3.0},
    };
    for (const SourcesCase& c : cases) EXPECT_EQ(ResolvePanelScale(c.sources), c.scale) << c.name;
}

struct ScaleSettingFile : ::testing::Test {
    // Opening the stream empties the file, so each call replaces the former text. The parent
    // folder must exist already: a stream does not create it, and the failure would go unnoticed
    // here.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    ScratchDirectory scratch;
    // Must stay below scratch, because members are initialised in the order they are declared. The
    // "grombler" folder is not made here, so the first test also shows that a write creates it.
    std::filesystem::path file = scratch / "grombler" / "panel.conf";
};

TEST_F(ScaleSettingFile, AWrittenChoiceIsReadBack) {
    for (const int percent : kPanelScalePercents) {
        ASSERT_TRUE(WriteScaleSetting(file, percent / 100.0)) << percent;
        EXPECT_EQ(ReadScaleSetting(file), percent / 100.0) << percent;
    }
    EXPECT_EQ(std::vector<std::string>{"grombler"}, scratch.files());
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(file.parent_path()), std::filesystem::directory_iterator()),
        1)
        << "no temporary file is left beside it";
}

TEST_F(ScaleSettingFile, WhatIsNotAChoiceReadsAsNone) {
    EXPECT_EQ(ReadScaleSetting(file), std::nullopt) << "missing";
    EXPECT_EQ(ReadScaleSetting({}), std::nullopt) << "no file at all";
    std::filesystem::create_directories(file.parent_path());
    // The last text has a zero byte inside. Its length of 10 is given because the constructor
    // would otherwise stop at that byte, and the literal is split so that the digits are not read
    // as part of the octal escape.
    const std::vector<std::string> damaged{"",
                                           "scale=",
                                           "scale=abc",
                                           "scale=150x",
                                           "scale=-150",
                                           "scale=0",
                                           "size=150",
                                           std::string(10000, 'x'),
                                           std::string("scale=\0"
                                                       "150",
                                                       10)};
    for (const std::string& text : damaged) {
        Write(text);
        EXPECT_EQ(ReadScaleSetting(file), std::nullopt) << text.substr(0, 20);
    }
    // The last damaged file has to go first, since a folder cannot be created under a name that a
    // file holds.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    EXPECT_EQ(ReadScaleSetting(file), std::nullopt) << "a folder where the file should be";
}

TEST_F(ScaleSettingFile, OtherLinesAndLineEndsAreTolerated) {
    std::filesystem::create_directories(file.parent_path());
    Write("# panel\r\nscale=175\r\n");
    EXPECT_EQ(ReadScaleSetting(file), 1.75);
    Write("scale=900\n");
    EXPECT_EQ(ReadScaleSetting(file), 3.0) << "brought into range";
}

TEST_F(ScaleSettingFile, AFailedWriteSaysSoAndLeavesTheOldFile) {
    ASSERT_TRUE(WriteScaleSetting(file, 1.5));
    EXPECT_FALSE(WriteScaleSetting(file, NAN));
    EXPECT_FALSE(WriteScaleSetting({}, 2.0));
    EXPECT_EQ(ReadScaleSetting(file), 1.5);

    // The folder is a file: nothing can be written below it.
    const std::filesystem::path blocked = scratch / "blocked";
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(WriteScaleSetting(blocked / "panel.conf", 2.0));
}

}  // namespace
