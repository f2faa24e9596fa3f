// SPDX-License-Identifier: GPL-3.0-or-later
// grombler as a JACK client: one input port, a left and right output, the
// preamp (its cabinet with it) in the process callback, the effect's latency on the
// ports, and what JACK reports (load, xruns, the server going away).
//
// Threads: the process callback runs on JACK's audio thread and only calls
// what never waits (PreampInstance::Process). Every
// other member is for the main thread; JACK's other callbacks only set flags
// and counters.
#pragma once

#include "LevelPeaks.h"
#include "Settings.h"
#include "ToolError.h"
#include "effect/PreampInstance.h"

#include <jack/jack.h>

#include <atomic>
#include <string>
#include <vector>

// No server to connect to: the message says how to start one.
class NoServerError : public ToolError {
public:
    using ToolError::ToolError;
};

class JackSession {
public:
    // Opens the client (never starting a server), registers the ports.
    explicit JackSession(const char* clientName);
    ~JackSession();
    JackSession(const JackSession&) = delete;
    JackSession& operator=(const JackSession&) = delete;

    double SampleRate() const;
    std::uint32_t BufferSize() const;
    std::string ClientName() const;
    std::string InputName() const;
    std::string LeftName() const;
    std::string RightName() const;

    // Starts processing through the instance (activated), which outlives
    // the session, noting the levels in peaks.
    void Start(PreampInstance& instance, LevelPeaks& peaks);
    // Stops processing; the instance is no longer called afterwards.
    void Stop();

    // The ports JACK lists as physical capture and playback.
    std::vector<std::string> PhysicalSources() const;
    std::vector<std::string> PhysicalSinks() const;
    // Connects two ports; the error as one line, empty on success.
    std::string Connect(const std::string& source, const std::string& destination);
    Connections Current() const;

    // Tells JACK to ask for the latency again when the effect's changed.
    void AnnounceLatencyChange();
    // From the capture side of what feeds the input to the playback side of
    // what the outputs feed, the effect's delay included, in frames.
    std::uint32_t TotalLatency() const;
    // The server's DSP load in percent.
    float DspLoad() const;
    int Xruns() const { return xruns.load(std::memory_order_relaxed); }
    bool ServerGone() const { return serverGone.load(std::memory_order_acquire); }
    std::string GoneReason() const;

private:
    static int OnProcess(jack_nframes_t frames, void* self);
    static void OnLatency(jack_latency_callback_mode_t mode, void* self);
    static int OnXrun(void* self);
    static void OnShutdown(jack_status_t code, const char* reason, void* self);
    std::vector<std::string> PortsOf(jack_port_t* port) const;
    std::vector<std::string> Physical(unsigned long flags) const;

    jack_client_t* client = nullptr;
    jack_port_t* input = nullptr;
    jack_port_t* left = nullptr;
    jack_port_t* right = nullptr;
    PreampInstance* instance = nullptr;
    LevelPeaks* peaks = nullptr;
    bool running = false;

    std::atomic<int> xruns{0};
    std::atomic<bool> serverGone{false};
    char goneReason[256] = {};
};
