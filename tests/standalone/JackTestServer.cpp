#include "JackTestServer.h"

#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

void Quiet(const char*) {}

}  // namespace

std::string JackTestServer::JackdPath() {
    for (const char* candidate : {"/usr/bin/jackd", "/usr/local/bin/jackd"})
        if (access(candidate, X_OK) == 0) return candidate;
    return {};
}

JackTestServer::JackTestServer(int bufferFrames, int sampleRate) {
    // One name for every test's server (they run one at a time): JACK frees
    // the registry entry of a server that died without unregistering only
    // for a new server of the same name, and the registry has few entries.
    name = "grombler-test";
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    jackd = std::make_unique<BackgroundProcess>(std::vector<std::string>{
        JackdPath(), "-n", name, "-d", "dummy", "-r", std::to_string(sampleRate), "-p", std::to_string(bufferFrames)});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        if (jack_client_t* probe = Open("probe")) {
            jack_client_close(probe);
            ready = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

JackTestServer::~JackTestServer() { Stop(); }

jack_client_t* JackTestServer::Open(const char* clientName) const {
    jack_status_t status{};
    return jack_client_open(clientName, static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                            name.c_str());
}

void JackTestServer::Stop() {
    if (!jackd) return;
    jackd->signal(SIGTERM);
    jackd->wait(10);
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
