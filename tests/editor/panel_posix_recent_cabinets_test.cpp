// SPDX-License-Identifier: GPL-3.0-or-later
// The recent impulse responses file: newest first, a repeat moved to the
// top, the newest eight kept, damaged lines passed over, the file replaced
// whole (nothing left beside it), a file that cannot be written said so.
#include "ScratchDirectory.h"
#include "panel/RecentCabinets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::filesystem::path>;

// Reads the raw bytes, in binary mode so that line endings reach the comparison unchanged. A
// missing or empty file both give an empty string, since inserting an empty buffer only sets the
// stream's failbit.
std::string Contents(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

TEST(RecentCabinets, NewestFirstRepeatsMovedUpAndTheNewestEightKept) {
    ScratchDirectory scratch;
    const std::filesystem::path file = scratch / "config" / "grombler" / "cabinets-recent";
    EXPECT_EQ(ReadRecentCabinets(file), Paths{}) << "no file yet";
    // Nothing has made config/grombler yet, so this first add has to create the folders as well.
    // An empty string means success; any other is the reason it failed.
    ASSERT_EQ(AddRecentCabinet(file, "/ir/a.wav"), "");
    ASSERT_EQ(AddRecentCabinet(file, "/ir/b b.flac"), "");
    ASSERT_EQ(AddRecentCabinet(file, "/ir/a.wav"), "");
    EXPECT_EQ(ReadRecentCabinets(file), (Paths{"/ir/a.wav", "/ir/b b.flac"}));
    EXPECT_EQ(Contents(file), "/ir/a.wav\n/ir/b b.flac\n");
    // With a.wav and "b b.flac" already listed, ten more make twelve distinct paths. The newest
    // eight are 9.wav down to 2.wav, so 1.wav, 0.wav and both earlier files drop off.
    for (int n = 0; n < 10; ++n) ASSERT_EQ(AddRecentCabinet(file, "/ir/" + std::to_string(n) + ".wav"), "");
    const Paths kept = ReadRecentCabinets(file);
    ASSERT_EQ(kept.size(), RecentCabinetsKept);
    EXPECT_EQ(kept.front(), "/ir/9.wav");
    EXPECT_EQ(kept.back(), "/ir/2.wav");
    EXPECT_EQ(scratch.files(), std::vector<std::string>{"config"});
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"cabinets-recent"}) << "replaced whole, nothing left beside it";

    ASSERT_EQ(RemoveRecentCabinet(file, "/ir/5.wav"), "");
    EXPECT_EQ(ReadRecentCabinets(file).size(), RecentCabinetsKept - 1);
    // Removing a path that is not listed counts as success.
    EXPECT_EQ(RemoveRecentCabinet(file, "/ir/never.wav"), "");
}

TEST(RecentCabinets, DamagedLinesArePassedOver) {
    ScratchDirectory scratch;
    const std::filesystem::path file = scratch / "cabinets-recent";
    // The NUL is inserted as a std::string because a plain literal would end at it. The last line
    // has no newline and must still be read.
    std::ofstream(file, std::ios::binary)
        << "/ir/a.wav\r\n\nrelative.wav\n/ir/a.wav\n/ir/nul" << std::string(1, '\0') << ".wav\n\xff\xfe/x\n/ir/b.wav";
    // The carriage return is stripped, so the second a.wav is a repeat and is listed once. The
    // empty, relative, NUL-holding and non-UTF-8 lines are dropped.
    EXPECT_EQ(ReadRecentCabinets(file), (Paths{"/ir/a.wav", "/ir/b.wav"}));
    // The next write keeps only what was read.
    ASSERT_EQ(AddRecentCabinet(file, "/ir/c.wav"), "");
    EXPECT_EQ(Contents(file), "/ir/c.wav\n/ir/a.wav\n/ir/b.wav\n");
}

TEST(RecentCabinets, AFileThatCannotBeWrittenIsSaidSo) {
    ScratchDirectory scratch;
    std::ofstream(scratch / "plain") << "a file, not a folder";
    // A regular file stands where the parent folder should be, so no folder or file can be made
    // under it.
    EXPECT_NE(AddRecentCabinet(scratch / "plain" / "cabinets-recent", "/ir/a.wav"), "");
    EXPECT_NE(AddRecentCabinet({}, "/ir/a.wav"), "") << "no settings folder";
    EXPECT_EQ(ReadRecentCabinets({}), Paths{});
}

}  // namespace
