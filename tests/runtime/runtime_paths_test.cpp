// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/DiagnosticLog.h"
#include "runtime/DebugLog.h"
#include "runtime/ModulePaths.h"
#include "runtime/PathText.h"

namespace {

// Checks the text helpers for paths, the lookup of files beside the library, and the diagnostic
// log. The path helpers work on plain text and accept both slash and backslash whatever the
// platform, and ResolvePath joins a name to the module directory with them. DebugLog appends to
// the file named by a process-wide path, which the log tests point at a temporary file and set
// back afterwards.
TEST(PathText, Predicates) {
    // The helpers run while the table is built; the loop below only compares. EndsWith and
    // StartsWith take the part looked for first and the text second, so EndsWith("long.png",
    // ".png") is false.
    const struct {
        const char* what;
        bool result;
        bool expected;
    } cases[] = {
        {"EqualsIgnoreCase same letters", EqualsIgnoreCase("Arial", "aRIAL"), true},
        {"EqualsIgnoreCase other length", EqualsIgnoreCase("Arial", "Arial "), false},
        {"EqualsIgnoreCase non-letters exact", EqualsIgnoreCase("a\\b", "A/B"), false},
        {"Equals is case-sensitive", Equals("Arial", "arial"), false},
        {"Equals same bytes", Equals("a\\b", "a\\b"), true},
        {"EndsWith", EndsWith(".png", "skin1.png"), true},
        {"EndsWith suffix longer than text", EndsWith("long.png", ".png"), false},
        {"EndsWith other", EndsWith(".PNG", "skin1.png"), false},
        {"StartsWith", StartsWith("res", "res\\a"), true},
        {"StartsWith prefix longer than text", StartsWith("res\\a\\b", "res"), false},
        {"EndsWithSeparator backslash", EndsWithSeparator("D:\\x\\"), true},
        {"EndsWithSeparator slash", EndsWithSeparator("x/"), true},
        {"EndsWithSeparator empty", EndsWithSeparator(""), false},
        {"EndsWithSeparator none", EndsWithSeparator("x"), false},
        {"StartsWithSeparator slash", StartsWithSeparator("/x"), true},
        {"StartsWithSeparator backslash", StartsWithSeparator("\\x"), true},
        {"StartsWithSeparator empty", StartsWithSeparator(""), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// A missing separator is added as a backslash, but an existing slash is kept. The extension starts
// at the last dot of the whole text, even one in a directory name: a.b\c gives .b\c.
TEST(PathText, Transformations) {
    const struct {
        const char* what;
        std::string result;
        std::string expected;
    } cases[] = {
        {"WithTrailingSeparator adds a backslash", WithTrailingSeparator("D:\\x"), "D:\\x\\"},
        {"WithTrailingSeparator keeps a slash", WithTrailingSeparator("x/"), "x/"},
        {"WithTrailingSeparator of empty", WithTrailingSeparator(""), "\\"},
        {"WithLeadingSeparator adds a backslash", WithLeadingSeparator("res"), "\\res"},
        {"WithLeadingSeparator keeps a slash", WithLeadingSeparator("/res"), "/res"},
        {"WithoutLeadingSeparator drops one", WithoutLeadingSeparator("\\\\res"), "\\res"},
        {"WithoutLeadingSeparator drops a slash", WithoutLeadingSeparator("/res"), "res"},
        {"WithoutLeadingSeparator of empty", WithoutLeadingSeparator(""), ""},
        {"ExtractDirectory", ExtractDirectory("D:/x/y.png"), "D:/x/"},
        {"ExtractDirectory mixed", ExtractDirectory("a/b\\c"), "a/b\\"},
        {"ExtractDirectory without separator", ExtractDirectory("y.png"), ""},
        {"ExtractFileName", ExtractFileName("D:\\x/y.png"), "y.png"},
        {"ExtractFileName without separator", ExtractFileName("y.png"), "y.png"},
        {"ExtractFileName of directory", ExtractFileName("x\\"), ""},
        {"ExtractExtension from last dot of whole text", ExtractExtension("a.b\\c"), ".b\\c"},
        {"ExtractExtension", ExtractExtension("skin1.png"), ".png"},
        {"ExtractExtension without dot", ExtractExtension("abc"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// Whichever kind of separator comes last counts: in a/b\c that is the backslash at 3. Text without
// one gives -1, which differs from 0 for a separator at the very start.
TEST(PathText, LastSeparator) {
    const struct {
        const char* text;
        int position;
    } cases[] = {{"a/b\\c", 3}, {"abc", -1}, {"", -1}, {"\\", 0}, {"a\\b/", 3}};
    for (const auto& c : cases) EXPECT_EQ(LastSeparator(c.text), c.position) << c.text;
}

TEST(ModulePaths, LibraryDirectoryIsAbsoluteAndEndsWithASeparator) {
    const std::string path = ModulePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(ModuleDirectory(), ExtractDirectory(path));
    // ResolvePath appends names straight to this text, so the separator has to be part of it.
    EXPECT_TRUE(EndsWithSeparator(ModuleDirectory()));
}

TEST(ModulePaths, ResolvePathDropsOneLeadingSeparatorOfEitherKind) {
    const std::string expected = ModuleDirectory() + "res\\skin1.png";
    for (const char* name : {"res\\skin1.png", "\\res\\skin1.png", "/res\\skin1.png"})
        EXPECT_EQ(ResolvePath(name), expected) << name;
    // Only one separator is dropped; the second stays, and the result has two in a row.
    EXPECT_EQ(ResolvePath("\\\\res"), ModuleDirectory() + "\\res");
}

class DiagnosticLogFile : public testing::Test {
protected:
    // The test name in the file name keeps the tests of this fixture from writing to the same
    // file.
    std::filesystem::path logPath = std::filesystem::temp_directory_path() /
                                    ("grombler-log-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
                                     "-" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");

    void SetUp() override {
        // The log is appended to, so a file left by an earlier run would spoil the exact
        // comparison of contents.
        std::filesystem::remove(logPath);
        OverrideDiagnosticLogPath(logPath.string());
    }
    void TearDown() override {
        // The override outlives the test object, so it is cleared here; an empty path brings back
        // the default. Clearing it before the removal also stops later log calls from recreating
        // the file.
        OverrideDiagnosticLogPath("");
        std::filesystem::remove(logPath);
    }

    std::string Contents() const {
        // Text mode on both ends: the log is a text file, with CR LF line ends on Windows.
        std::ifstream in(logPath);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that does not exist reads as empty text.
        return text.str();
    }
};

TEST_F(DiagnosticLogFile, AppendsOneLinePerCall) {
    {
        // The inner scope closes this stream, so its line is on disk before DebugLog opens the
        // file.
        std::ofstream existing(logPath);
        existing << "earlier\n";
    }
    DebugLog("Unable to load: /plugins/res/knob2.png");
    DebugLog("second");
    EXPECT_EQ(Contents(), "earlier\nUnable to load: /plugins/res/knob2.png\nsecond\n");
}

TEST_F(DiagnosticLogFile, FileThatCannotBeOpenedIsIgnored) {
    // Opening a file does not create its directory, so a path inside a missing one is sure to
    // fail.
    const std::filesystem::path missingDirectory = logPath.string() + ".missing";
    OverrideDiagnosticLogPath((missingDirectory / "tuvo.log.txt").string());
    DebugLog("lost");
    // The failed call must return quietly and must not create the directory either.
    EXPECT_FALSE(std::filesystem::exists(missingDirectory));
}

TEST(DiagnosticLogPath, DefaultsToTheRootDirectory) {
    OverrideDiagnosticLogPath("");
    EXPECT_EQ(DiagnosticLogPath(), DefaultDiagnosticLogPath());
    EXPECT_TRUE(EndsWith("tuvo.log.txt", DiagnosticLogPath()));
    EXPECT_TRUE(StartsWithSeparator(DiagnosticLogPath()));
    // The path starts with a separator and its last one is also at 0, so that is the only one and
    // the file lies directly in the root.
    EXPECT_EQ(LastSeparator(DiagnosticLogPath()), 0);
}

}  // namespace
