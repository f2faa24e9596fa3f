// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialog as a child program: started with an argument list (the
// audio patterns offered), its printed path taken as data, cancelling and
// failing told apart, nonsense refused, a hanging one ended and reaped by
// Cancel or with the chooser, none of the host's descriptors passed on,
// kdialog used where zenity is missing, and no program at all said so.
#include "FakeDialogProgram.h"
#include "ScratchDirectory.h"
#include "platform/kit/FileChooser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

const FileChooser::Filter AudioFiles{"Audio files", {"*.wav", "*.flac"}};

// Polls as an editor's idle would, until the dialog answers (10 s at most).
FileChooser::Outcome Answer(FileChooser& chooser) {
    for (int tries = 0; tries < 1000; ++tries) {
        const FileChooser::Outcome outcome = chooser.Poll();
        if (outcome != FileChooser::Outcome::Waiting) return outcome;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return FileChooser::Outcome::Waiting;
}

class FileChooserTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    FakeDialogProgram dialog{scratch / "bin"};
};

TEST_F(FileChooserTest, TheAnswerIsTold) {
    struct Case {
        const char* what;
        const char* body;
        FileChooser::Outcome outcome;
        const char* picked;
        const char* failure;  // part of the reason
    };
    const Case cases[] = {
        {"a path", "printf '/tmp/a b; rm -rf x\\n'", FileChooser::Outcome::Picked, "/tmp/a b; rm -rf x", ""},
        {"nothing, status 1", "exit 1", FileChooser::Outcome::Cancelled, "", ""},
        {"nothing, status 0", "exit 0", FileChooser::Outcome::Cancelled, "", ""},
        {"a failure", "exit 5", FileChooser::Outcome::Failed, "", "exit status 5"},
        {"a path, then a failure", "echo /tmp/x.wav; exit 2", FileChooser::Outcome::Failed, "", "exit status 2"},
        {"no path", "echo relative.wav", FileChooser::Outcome::Failed, "", "not a file's path"},
        {"killed", "kill -9 $$", FileChooser::Outcome::Failed, "", "abnormally"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.Install(c.body);
        FileChooser chooser;
        EXPECT_EQ(FileChooser::Unavailable(), "");
        ASSERT_EQ(chooser.Open("Load impulse response", AudioFiles, 0), "");
        EXPECT_EQ(Answer(chooser), c.outcome);
        EXPECT_EQ(chooser.Picked().string(), c.picked);
        EXPECT_NE(chooser.Failure().find(c.failure), std::string::npos) << chooser.Failure();
        EXPECT_EQ(chooser.Poll(), FileChooser::Outcome::Closed) << "told once";
        EXPECT_TRUE(FakeDialogProgram::Gone(dialog.Pid()));
    }
    EXPECT_EQ(dialog.Arguments(),
              "--file-selection\n--title=Load impulse response\n"
              "--file-filter=Audio files | *.wav *.WAV *.flac *.FLAC\n--file-filter=All files | *\n");
}

// A descriptor the host left open without close-on-exec stays the host's.
TEST_F(FileChooserTest, TheHostsDescriptorsDoNotReachTheDialog) {
    const int held = open("/dev/null", O_RDONLY);
    ASSERT_GT(held, 2);
    dialog.Install("if [ -e /proc/$$/fd/" + std::to_string(held) + " ]; then exit 7; fi; echo /tmp/ir.wav");
    FileChooser chooser;
    ASSERT_EQ(chooser.Open("Load impulse response", AudioFiles, 0), "");
    EXPECT_EQ(Answer(chooser), FileChooser::Outcome::Picked) << chooser.Failure();
    close(held);
}

TEST_F(FileChooserTest, AHangingDialogIsEndedAndReaped) {
    dialog.Install("exec /bin/sleep 60");
    long second = -1;
    {
        FileChooser chooser;
        ASSERT_EQ(chooser.Open("Load impulse response", AudioFiles, 0), "");
        const long pid = dialog.Pid();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(chooser.ChildId(), pid);
        EXPECT_EQ(chooser.Poll(), FileChooser::Outcome::Waiting) << "never waits";
        chooser.Cancel();
        EXPECT_TRUE(FakeDialogProgram::Gone(pid));
        EXPECT_EQ(chooser.Poll(), FileChooser::Outcome::Closed);

        std::filesystem::remove(scratch / "dialog.pid");
        ASSERT_EQ(chooser.Open("Load impulse response", AudioFiles, 0), "");
        second = dialog.Pid();
        ASSERT_GT(second, 0);
        EXPECT_FALSE(FakeDialogProgram::Gone(second));
    }
    // Gone with the chooser that started it.
    EXPECT_TRUE(FakeDialogProgram::Gone(second));
}

TEST_F(FileChooserTest, KdialogServesWhereZenityIsMissingAndNoneIsSaid) {
    FileChooser chooser;
    EXPECT_EQ(FileChooser::Unavailable(), "Needs zenity or kdialog");
    EXPECT_EQ(chooser.Open("Load impulse response", AudioFiles, 0), "Needs zenity or kdialog");
    EXPECT_EQ(chooser.Poll(), FileChooser::Outcome::Closed);

    dialog.Install("echo /tmp/ir.flac", "kdialog");
    ASSERT_EQ(chooser.Open("Load impulse response", AudioFiles, 0), "");
    EXPECT_EQ(Answer(chooser), FileChooser::Outcome::Picked);
    EXPECT_EQ(chooser.Picked().string(), "/tmp/ir.flac");
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", scratch.path().c_str(), 1);
    ASSERT_EQ(chooser.Open("Load impulse response", AudioFiles, 0), "");
    setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(Answer(chooser), FileChooser::Outcome::Picked);
    EXPECT_EQ(dialog.Arguments(), "--title\nLoad impulse response\n--getopenfilename\n" + scratch.path().string() +
                                      "\nAudio files (*.wav *.flac)\n");
}

}  // namespace
