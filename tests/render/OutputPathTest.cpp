// SPDX-License-Identifier: GPL-3.0-or-later
// The output goes where it is asked and nowhere else: a link is followed and
// kept, a device or FIFO is written straight through and never replaced,
// standard output streams, an existing file keeps its permissions, the input
// is never overwritten, and a signal mid-render leaves nothing behind.
#include "RenderHarness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <thread>

namespace {

std::vector<char> bytesOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Everything a file descriptor gives until its end.
std::vector<char> drain(int fd) {
    std::vector<char> bytes;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    return bytes;
}

class OutputPath : public testing::Test {
protected:
    void SetUp() override {
        writeAudio(scratch / "in.wav", testSignal(1, 48000, 4800), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        in = (scratch / "in.wav").string();
    }
    ScratchDirectory scratch;
    std::string in;
};

TEST_F(OutputPath, SymlinkIsFollowedAndKept) {
    std::filesystem::create_directory(scratch / "takes");
    std::filesystem::create_symlink("takes/amped.wav", scratch / "latest.wav");
    const ProgramResult run = runRender({in, "-o", (scratch / "latest.wav").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "latest.wav"));
    EXPECT_EQ(readAudio(scratch / "takes" / "amped.wav").frames(), 4800u);
    // Rendering again through the link replaces the target, still not the link.
    ASSERT_EQ(runRender({in, "-o", (scratch / "latest.wav").string(), "-p", "Gain=0.2"}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "latest.wav"));
    EXPECT_EQ(scratch.files(), (std::vector<std::string>{"in.wav", "latest.wav", "takes"}));
}

TEST_F(OutputPath, ExistingFileKeepsItsPermissions) {
    std::ofstream(scratch / "out.wav") << "old";
    std::filesystem::permissions(scratch / "out.wav", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write |
                                                          std::filesystem::perms::group_read);
    ASSERT_EQ(runRender({in, "-o", (scratch / "out.wav").string()}).exitCode, 0);
    struct stat status {};
    ASSERT_EQ(stat((scratch / "out.wav").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readAudio(scratch / "out.wav").frames(), 4800u);
}

TEST_F(OutputPath, SameFileAsInputIsRefusedBeforeReading) {
    std::filesystem::create_symlink("in.wav", scratch / "alias.wav");
    const std::vector<char> before = bytesOf(scratch / "in.wav");
    for (const std::string& output : {in, (scratch / "alias.wav").string(), (scratch / "." / "in.wav").string()}) {
        const ProgramResult run = runRender({in, "-o", output});
        EXPECT_EQ(run.exitCode, 2) << output;
        EXPECT_NE(run.err.find("is the input file"), std::string::npos) << run.err;
    }
    EXPECT_EQ(bytesOf(scratch / "in.wav"), before);
    EXPECT_EQ(scratch.files(), (std::vector<std::string>{"alias.wav", "in.wav"}));
}

TEST_F(OutputPath, CharacterDeviceIsWrittenNotReplaced) {
    const ProgramResult run = runRender({in, "-o", "/dev/null"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct stat status {};
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A FIFO read by another process gets the whole stream, in a container that
// streams (its extension chooses it), the same audio as a file render.
TEST_F(OutputPath, FifoIsStreamedToItsReader) {
    const std::filesystem::path fifo = scratch / "live.au";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(runRender({in, "-o", (scratch / "file.au").string()}).exitCode, 0);

    int received[2];
    ASSERT_EQ(pipe2(received, O_CLOEXEC), 0);
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        const int from = open(fifo.c_str(), O_RDONLY);
        const std::vector<char> bytes = drain(from);
        ssize_t written = write(received[1], bytes.data(), bytes.size());
        _exit(written == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
    }
    close(received[1]);
    const int fifoStatus = BackgroundProcess(renderCommand({in, "-o", fifo.string()})).wait(60);
    // A reader still waiting for a writer (the render failed before opening)
    // is let go: opening the FIFO for writing and closing it gives it the end.
    const int release = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) close(release);
    const std::vector<char> streamed = drain(received[0]);
    close(received[0]);
    int readerStatus = 0;
    waitpid(reader, &readerStatus, 0);
    ASSERT_TRUE(WIFEXITED(fifoStatus) && WEXITSTATUS(fifoStatus) == 0) << fifoStatus;
    ASSERT_EQ(readerStatus, 0);

    std::ofstream(scratch / "streamed.au", std::ios::binary)
        .write(streamed.data(), static_cast<std::streamsize>(streamed.size()));
    EXPECT_EQ(readAudio(scratch / "streamed.au").samples, readAudio(scratch / "file.au").samples);
    struct stat status {};
    ASSERT_EQ(stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// "-o -" writes to a pipe; the summary goes to stderr, out of the audio's way.
TEST_F(OutputPath, DashStreamsIntoAPipe) {
    ASSERT_EQ(runRender({in, "-o", (scratch / "file.flac").string()}).exitCode, 0);
    int audio[2];
    ASSERT_EQ(pipe2(audio, O_CLOEXEC), 0);  // the render must not inherit the reading end
    BackgroundProcess render(renderCommand({in, "-o", "-", "--container", "flac"}), audio[1]);
    close(audio[1]);
    const std::vector<char> streamed = drain(audio[0]);
    close(audio[0]);
    const int status = render.wait(60);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GE(streamed.size(), 4u);
    EXPECT_EQ(std::string(streamed.data(), 4), "fLaC");
    std::ofstream(scratch / "streamed.flac", std::ios::binary)
        .write(streamed.data(), static_cast<std::streamsize>(streamed.size()));
    EXPECT_EQ(readAudio(scratch / "streamed.flac").samples, readAudio(scratch / "file.flac").samples);
}

TEST_F(OutputPath, StreamNeedsAStreamingContainer) {
    const ProgramResult run = runRender({in, "-o", "-", "--container", "aiff"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot be streamed"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

// The reader goes away early: the render ends by the broken pipe, quietly
// and at once, not after rendering into nothing.
TEST_F(OutputPath, ClosedPipeEndsTheRender) {
    writeAudio(scratch / "long.wav", testSignal(1, 48000, 48000 * 60), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    int audio[2];
    ASSERT_EQ(pipe2(audio, O_CLOEXEC), 0);  // the render must not inherit the reading end
    BackgroundProcess render(renderCommand({(scratch / "long.wav").string(), "-o", "-", "--container", "au"}),
                             audio[1]);
    close(audio[1]);
    char first[64];
    ASSERT_GT(read(audio[0], first, sizeof first), 0);
    close(audio[0]);
    const int status = render.wait(60);
    ASSERT_NE(status, -1) << "the render went on after its reader left";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
}

// A name as long as a file name may be: the temporary file beside it must
// still fit.
TEST_F(OutputPath, LongestFileNameIsWritten) {
    std::string name(250, 'a');
    name.append(".wav");
    const ProgramResult run = runRender({in, "-o", (scratch / name).string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readAudio(scratch / name).frames(), 4800u);
    EXPECT_EQ(scratch.files(), (std::vector<std::string>{name, "in.wav"}));
}

class InterruptedRender : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const struct rlimit noCore {};
        setrlimit(RLIMIT_CORE, &noCore);
    }
};

// A long render is stopped once its temporary file exists: nothing is left
// behind, and the process ends by the signal, as its caller expects.
TEST_P(InterruptedRender, LeavesNothingBehind) {
    ScratchDirectory scratch;
    writeAudio(scratch / "long.wav", testSignal(1, 48000, 48000 * 120), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    BackgroundProcess render(renderCommand({(scratch / "long.wav").string(), "-o", (scratch / "out.wav").string()}));
    const auto started = std::chrono::steady_clock::now();
    while (scratch.files().size() < 2 && std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(scratch.files().size(), 2u) << "the render never started writing";
    render.signal(GetParam());
    const int status = render.wait(30);
    ASSERT_NE(status, -1) << "the render did not stop";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    EXPECT_EQ(scratch.files(), std::vector<std::string>{"long.wav"});
}

// Every signal whose default ends the process, from outside; a core-dumping
// one (SIGQUIT) must not leave a core file from the test.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRender,
                         testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN),
                         [](const testing::TestParamInfo<int>& info) {
                             const char* name = sigabbrev_np(info.param);
                             return name != nullptr ? std::string(name) : "RealTime" + std::to_string(info.param);
                         });

}  // namespace
