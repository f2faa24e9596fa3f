// SPDX-License-Identifier: GPL-3.0-or-later
// The user's presets folder: names that cannot be paths, saves that are whole
// or absent, and damaged files listed as damaged and never read.
#include "platform/vst2/PresetFileFormat.h"
#include "platform/vst2/UserPresets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ScratchDirectory.h"

namespace {

// Saves small chunks as preset files in a scratch folder, then lists, reads, renames and removes
// them through the same functions. Operations that change the folder answer with an empty string
// on success and a reason otherwise, while reading a bad file throws. Listing still shows a bad
// file, with its damage filled in. A chunk has to pass two tests to be accepted: the id in its
// file and the check function the caller hands over.
constexpr std::int32_t kOurId = 0x474d3130;  // 'GM10'
// Eight bytes beginning with 1, so it passes the check below.
const std::vector<std::uint8_t> kChunk{1, 2, 3, 4, 5, 6, 7, 8};

// Takes chunks of eight bytes whose first byte is 1, as a plug-in checks its own.
std::string EightBytesStartingWithOne(const std::vector<std::uint8_t>& chunk) {
    // An empty string means accepted; any other text is the reason for refusing.
    return chunk.size() == 8 && chunk[0] == 1 ? std::string() : "not a chunk of ours";
}

std::string SaveChunk(const std::filesystem::path& folder, std::string_view name,
                      const std::vector<std::uint8_t>& chunk = kChunk, std::int32_t id = kOurId) {
    // Hands the chunk over without running the check above, so tests can also store chunks that a
    // later read must refuse.
    return userpresets::Save(folder, name, id, 1, 10, chunk);
}

// Goes around Save to create files that Save would not produce. Binary mode keeps Windows from
// changing newline bytes, and the stream closes on return, so the file is complete before it is
// listed.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(UserPresetNames, PathsAndControlCharactersAreRefusedWithAReason) {
    struct Case {
        const char* name;
        bool good;
    };
    const Case cases[] = {
        {"Crunch", true},       {"My lead 2", true},  {"Überdrive", true},    {"a.b", true},        {"", false},
        {"..", false},          {".", false},         {".hidden", false},     {"../escape", false}, {"sub/dir", false},
        {"back\\slash", false}, {"tab\there", false}, {"line\nbreak", false}, {"del\x7f", false},   {" padded", false},
        {"padded ", false},     {"ends.", false},     {"what?", false},       {"a:b", false},       {"NUL", false},
        {"com3", false},        {"\xff\xfe", false},  {"console", true},
    };
    // Device names such as NUL and com3 are refused in either case, but only as the whole name:
    // console merely begins like one and is good. The bytes FF FE are refused because they are not
    // UTF-8.
    for (const Case& c : cases) {
        const std::string problem = userpresets::NameProblem(c.name);
        EXPECT_EQ(problem.empty(), c.good) << '"' << c.name << "\": " << problem;
    }
    // The limit lies between 64 and 65, and both sides of it are tested.
    EXPECT_FALSE(userpresets::NameProblem(std::string(65, 'x')).empty());
    EXPECT_TRUE(userpresets::NameProblem(std::string(64, 'x')).empty());
    EXPECT_EQ(userpresets::NameProblem("../escape"), "a preset name cannot hold / \\ : * ? \" < > or |");
}

TEST(UserPresetFolder, SavedPresetsListAndReadBackInNameOrder) {
    ScratchDirectory scratch;
    const std::filesystem::path folder = scratch / "presets";  // made by the first save
    // A folder that does not exist yet counts as empty, not as an error.
    EXPECT_TRUE(userpresets::List(folder, kOurId, EightBytesStartingWithOne).empty());
    ASSERT_EQ(SaveChunk(folder, "zed"), "");
    ASSERT_EQ(SaveChunk(folder, "Alpha"), "");
    ASSERT_EQ(SaveChunk(folder, "beta", {1, 9, 9, 9, 9, 9, 9, 9}), "");
    ASSERT_EQ(SaveChunk(folder, "../outside"), "a preset name cannot hold / \\ : * ? \" < > or |");
    // Where the file would have landed had the two dots been followed.
    EXPECT_FALSE(std::filesystem::exists(scratch / "outside.fxp"));

    // Saved as zed, Alpha, beta, so the order below cannot come from the order of creation.
    const auto listed = userpresets::List(folder, kOurId, EightBytesStartingWithOne);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, "Alpha");
    EXPECT_EQ(listed[1].name, "beta");
    EXPECT_EQ(listed[2].name, "zed");
    for (const auto& preset : listed) EXPECT_EQ(preset.damage, "") << preset.name;
    EXPECT_EQ(userpresets::ReadChunk(listed[1].file, kOurId, EightBytesStartingWithOne),
              (std::vector<std::uint8_t>{1, 9, 9, 9, 9, 9, 9, 9}));
    // The file is the program file every program here reads.
    EXPECT_EQ(presetfile::ReadProgramChunk(userpresets::FileOf(folder, "zed"), kOurId), kChunk);
    // Saving again replaces the preset whole; no temporary file stays.
    ASSERT_EQ(SaveChunk(folder, "zed", {1, 0, 0, 0, 0, 0, 0, 0}), "");
    // No check function is given here, so the chunk is returned without a test of its content.
    EXPECT_EQ(userpresets::ReadChunk(userpresets::FileOf(folder, "zed"), kOurId, {}),
              (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    // Looks at the directory itself, because a leftover temporary file might not appear in the
    // list. Three names were saved, one of them twice, so three files must remain.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(entry.path().extension(), ".fxp") << entry.path();
    }
    EXPECT_EQ(files, 3u);
}

TEST(UserPresetFolder, DamagedFilesAreListedAsDamagedAndNeverRead) {
    ScratchDirectory scratch;
    const std::filesystem::path folder = scratch.path();
    ASSERT_EQ(SaveChunk(folder, "good"), "");
    const std::vector<std::uint8_t> whole = presetfile::ReadFile(userpresets::FileOf(folder, "good"));
    // Drops the last three bytes, so the file has a proper beginning but ends too early.
    WriteBytes(folder / "cut short.fxp", std::vector<std::uint8_t>(whole.begin(), whole.end() - 3));
    WriteBytes(folder / "not a preset.fxp", {'h', 'e', 'l', 'l', 'o'});
    WriteBytes(folder / "empty.fxp", {});
    // A complete preset file, refused only because it carries another id.
    ASSERT_EQ(SaveChunk(folder, "other plug-in", kChunk, 0x41424344), "");
    // Complete and with the right id, but its first byte is 2, so only the check function can
    // refuse it.
    ASSERT_EQ(SaveChunk(folder, "refused chunk", {2, 0, 0, 0, 0, 0, 0, 0}), "");
    WriteBytes(folder / "notes.txt", {'x'});

    const auto listed = userpresets::List(folder, kOurId, EightBytesStartingWithOne);
    // The good preset and five damaged ones. The text file is left out because of its extension.
    ASSERT_EQ(listed.size(), 6u);
    for (const auto& preset : listed) {
        if (preset.name == "good") {
            EXPECT_EQ(preset.damage, "");
            continue;
        }
        EXPECT_NE(preset.damage, "") << preset.name;
        // Reading repeats the tests, so a caller that ignores the damage text still gets no chunk.
        EXPECT_THROW(userpresets::ReadChunk(preset.file, kOurId, EightBytesStartingWithOne), presetfile::FileError)
            << preset.name;
    }
}

TEST(UserPresetFolder, RenameAndRemoveKeepOtherPresets) {
    ScratchDirectory scratch;
    const std::filesystem::path folder = scratch.path();
    ASSERT_EQ(SaveChunk(folder, "first"), "");
    ASSERT_EQ(SaveChunk(folder, "second"), "");
    // Renaming never replaces another preset; the one called second must still be there at the
    // end.
    EXPECT_EQ(userpresets::Rename(folder, "first", "second"), "a preset named \"second\" exists already");
    EXPECT_EQ(userpresets::Rename(folder, "first", "a/b"), "a preset name cannot hold / \\ : * ? \" < > or |");
    EXPECT_EQ(userpresets::Rename(folder, "first", "renamed"), "");
    // Changes only the case. Where the file system ignores case, the new name already exists as
    // the very same file, and that must not count as taken.
    EXPECT_EQ(userpresets::Rename(folder, "renamed", "Renamed"), "");
    EXPECT_NE(userpresets::Rename(folder, "missing", "other"), "");
    auto listed = userpresets::List(folder, kOurId, EightBytesStartingWithOne);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "Renamed");
    EXPECT_EQ(listed[0].damage, "");
    // The content has to survive both renames unchanged.
    EXPECT_EQ(userpresets::ReadChunk(listed[0].file, kOurId, {}), kChunk);

    EXPECT_EQ(userpresets::Remove(folder, "Renamed"), "");
    // The file is gone by now, so a second removal reports a problem instead of passing silently.
    EXPECT_NE(userpresets::Remove(folder, "Renamed"), "");
    listed = userpresets::List(folder, kOurId, EightBytesStartingWithOne);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "second");
}

#ifndef _WIN32
TEST(UserPresetFolder, FollowsXdgDataHome) {
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer getenv returned. Afterwards the
    // pointer serves only to tell whether the variable was set.
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(userpresets::DefaultFolder(), std::filesystem::path("/somewhere/data/grombler/presets"));
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    // The fallback can only be predicted when HOME holds an absolute path, so the check is skipped
    // otherwise. EXPECT lets the test go on after a failure, so the variable is still restored
    // below.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        EXPECT_EQ(userpresets::DefaultFolder(), std::filesystem::path(home) / ".local/share/grombler/presets");
    }
    // Set to empty and not set at all are different states, so an absent variable is removed
    // again.
    if (before) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}
#endif

}  // namespace
