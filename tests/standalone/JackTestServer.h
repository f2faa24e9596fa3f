// A JACK server of a test's own: `jackd -d dummy` under a name no other
// server has, so that the real server runs without sound hardware; stopped
// and waited for when the test ends (or by the kernel when the test process
// dies first). A test client of it and the grombler under test both find it
// by that name (the child through JACK_DEFAULT_SERVER).
#pragma once

#include "ChildProcess.h"

#include <jack/jack.h>

#include <memory>
#include <string>

class JackTestServer {
public:
    // Empty when jackd is not installed (the test says so and skips).
    static std::string JackdPath();

    explicit JackTestServer(int bufferFrames = 256, int sampleRate = 48000);
    ~JackTestServer();
    JackTestServer(const JackTestServer&) = delete;
    JackTestServer& operator=(const JackTestServer&) = delete;

    const std::string& Name() const { return name; }
    // Whether a client could connect within 30 s of the start.
    bool Ready() const { return ready; }
    // A client of this server (null when it cannot be opened within 20 s,
    // or its name is taken).
    jack_client_t* Open(const char* clientName) const;
    // Ends the server as its operator would (SIGTERM), waiting for it.
    void Stop();

private:
    std::string name;
    std::unique_ptr<BackgroundProcess> jackd;
    bool ready = false;
};

// Waits up to seconds for a port to exist, or to be gone.
bool WaitForPort(jack_client_t* client, const std::string& port, double seconds);
bool WaitForNoPort(jack_client_t* client, const std::string& port, double seconds);
