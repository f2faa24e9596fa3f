#include "JackTestServer.h"

#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

void Quiet(const char*) {}

// Each server this test process starts has a name of its own: a server of
// another checkout's run (or a user's) is never the one a case talks to.
std::string UniqueName() {
    static int started = 0;
    return "grombler-test-" + std::to_string(getpid()) + "-" + std::to_string(++started);
}

}  // namespace

std::string JackTestServer::JackdPath() {
    for (const char* candidate : {"/usr/bin/jackd", "/usr/local/bin/jackd"})
        if (access(candidate, X_OK) == 0) return candidate;
    return {};
}

JackTestServer::JackTestServer(int bufferFrames, int sampleRate) : name(UniqueName()) {
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    // setpriv asks the kernel to end the server (SIGTERM, so that it leaves
    // JACK's registry clean) when this test process dies before stopping it:
    // a timed-out case leaves no server behind, and none is swept by name.
    std::vector<std::string> command;
    if (access("/usr/bin/setpriv", X_OK) == 0) command = {"/usr/bin/setpriv", "--pdeathsig", "TERM"};
    command.insert(command.end(), {JackdPath(), "-n", name, "-d", "dummy", "-r", std::to_string(sampleRate), "-p",
                                   std::to_string(bufferFrames)});
    jackd = std::make_unique<BackgroundProcess>(command);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready && jackd->Running() && std::chrono::steady_clock::now() < deadline) {
        if (jack_client_t* probe = Open("probe")) {
            jack_client_close(probe);
            ready = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

JackTestServer::~JackTestServer() { Stop(); }

jack_client_t* JackTestServer::Open(const char* clientName) const {
    // JackUseExactName: a test client that comes up under another name than
    // it asked for is a leftover of something, not the client the case meant.
    const auto options = static_cast<jack_options_t>(JackNoStartServer | JackServerName | JackUseExactName);
    // A server starved of the processor may answer an open too late for
    // libjack's request timeout: asked again while it runs, within a bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        jack_status_t status{};
        jack_client_t* client = jack_client_open(clientName, options, &status, name.c_str());
        if (client != nullptr || (status & JackNameNotUnique) != 0 || !jackd || !jackd->Running() ||
            std::chrono::steady_clock::now() > deadline)
            return client;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void JackTestServer::Stop() {
    if (!jackd) return;
    jackd->signal(SIGTERM);
    jackd->wait(20);
    jackd.reset();
}

bool WaitForPort(jack_client_t* client, const std::string& port, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (jack_port_by_name(client, port.c_str()) == nullptr) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool WaitForNoPort(jack_client_t* client, const std::string& port, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (jack_port_by_name(client, port.c_str()) != nullptr) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
