/*
 * Runs the program under test as a child process against a private JACK server and prepares the
 * files it needs. SetUp brings the server up; StartGrombler then launches the program with an
 * environment pointing at that server and at the scratch directory. Its log is the channel back:
 * WaitUntilRunning polls it for the running message, after which a test can connect. Stop needs
 * the server still alive, since it asks it whether the program's ports have gone.
 */
#include "StandaloneHarness.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

void StandaloneTest::SetUp() {
    // A skip or a failed assertion in SetUp keeps the test body from running, so the body can rely
    // on a ready server.
    if (JackTestServer::JackdPath().empty()) GTEST_SKIP() << "jackd is not installed (Debian's jackd2)";
    server = std::make_unique<JackTestServer>();
    ASSERT_TRUE(server->Ready()) << "jackd -d dummy did not come up within 30 s";
}

std::vector<std::string> StandaloneTest::Environment() const {
    // Under the leak sanitizer: what fontconfig allocates once per process
    // for its configuration and never frees is not grombler's (the editor
    // suites suppress it the same way).
    const std::filesystem::path suppressions = scratch / "leaks.supp";
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // child reads it.
    if (!std::filesystem::exists(suppressions)) std::ofstream(suppressions) << "leak:libfontconfig.so\n";
    return {"JACK_DEFAULT_SERVER=" + server->Name(), "XDG_CONFIG_HOME=" + (scratch / "config").string(),
            "LSAN_OPTIONS=suppressions=" + suppressions.string()};
}

std::unique_ptr<BackgroundProcess> StandaloneTest::StartGrombler(const std::vector<std::string>& args,
                                                                 const std::string& log,
                                                                 const std::optional<std::string>& display,
                                                                 const std::vector<std::string>& extra) {
    std::vector<std::string> command = {GROMBLER_BINARY};
    if (!display) command.push_back("--no-gui");
    command.insert(command.end(), args.begin(), args.end());
    std::vector<std::string> environment = Environment();
    if (display) environment.push_back("DISPLAY=" + *display);
    environment.insert(environment.end(), extra.begin(), extra.end());
    // Truncating matters when a log name is used again: an old running message would satisfy
    // WaitUntilRunning at once.
    const int fd = open((scratch / log).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    auto grombler = std::make_unique<BackgroundProcess>(command, fd, fd, environment);
    close(fd);
    return grombler;
}

int StandaloneTest::Stop(BackgroundProcess& grombler, const std::string& client) {
    grombler.signal(SIGTERM);
    const int status = grombler.wait(30);
    // Its client gone from the server before anything else starts there, so
    // that the next grombler is not named after a leftover.
    if (jack_client_t* probe = server->Open("harness_probe")) {
        EXPECT_TRUE(WaitForNoPort(probe, client + ":in", 10)) << client << " is still on the server";
        jack_client_close(probe);
    }
    // The wait status is decoded only after a normal exit. Exit code 3 comes back as 3, while
    // death by a signal or a negative status gives -1.
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string StandaloneTest::Log(const std::string& log) const {
    // Read from the start on every call; a log that does not exist yet gives an empty string.
    std::ifstream file(scratch / log);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool StandaloneTest::WaitUntilRunning(const std::string& log, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Log(log).find("grombler: running as") == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::filesystem::path StandaloneTest::SavePreset(const std::string& name, const std::vector<std::string>& settings) {
    const std::filesystem::path path = scratch / (name + ".fxp");
    std::vector<std::string> command = {RENDER_BINARY, "--save-preset", path.string(), "-q"};
    // Each setting gets a -p of its own: two settings become -p first -p second.
    for (const std::string& setting : settings) {
        command.push_back("-p");
        command.push_back(setting);
    }
    const ProgramResult saved = runProgram(command);
    // Not fatal, so the path is returned even when saving failed.
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    return path;
}

std::filesystem::path StandaloneTest::WriteCabinet() {
    Audio response{1, 48000, std::vector<float>(3000)};
    // A sine that fades by exp(-0.004 i): by the last sample the factor is about 0.000006, so the
    // response has died away before it is cut off. The formula has no random part, so repeated
    // runs use the same response.
    for (std::size_t i = 0; i < response.samples.size(); ++i)
        response.samples[i] = static_cast<float>(std::sin(0.21 * static_cast<double>(i)) * std::exp(-0.004 * i));
    const std::filesystem::path path = scratch / "cabinet.wav";
    writeAudio(path, response, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    return path;
}
