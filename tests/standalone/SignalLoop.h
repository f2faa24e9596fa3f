// Plays a signal into grombler's input and records its two outputs, through
// two test clients of the server (a player and a recorder, so that the graph
// runs player, grombler, recorder in one cycle and the recording lines up
// with what was played to the frame). Each client notes the frame time of
// every cycle it took part in; the recording is whole when the recorder saw
// every cycle the player played in, in order. The server freewheels while
// the signal plays, so no deadline is missed however busy the machine.
#pragma once

#include "JackTestServer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class SignalLoop {
public:
    // recordFrames: how much to record from the signal's first frame on.
    SignalLoop(const JackTestServer& server, std::vector<float> signal, std::size_t recordFrames);
    ~SignalLoop();
    SignalLoop(const SignalLoop&) = delete;
    SignalLoop& operator=(const SignalLoop&) = delete;

    // Empty on success, else what failed.
    std::string ConnectTo(const std::string& client);
    // Plays the signal and waits for the recording; false when it did not
    // complete within seconds.
    bool PlayAndRecord(double seconds);
    // Every cycle the player played in reached the recorder in the same cycle.
    bool Whole() const;

    jack_client_t* Recorder() const { return recorder; }
    std::vector<float> left, right;

private:
    static int PlayerProcess(jack_nframes_t frames, void* self);
    static int RecorderProcess(jack_nframes_t frames, void* self);

    std::vector<float> signal;
    jack_client_t* player = nullptr;
    jack_client_t* recorder = nullptr;
    jack_port_t* playPort = nullptr;
    jack_port_t* leftPort = nullptr;
    jack_port_t* rightPort = nullptr;

    std::atomic<bool> playing{false};
    std::size_t played = 0;  // the player's
    std::vector<jack_nframes_t> playedCycles;
    std::atomic<std::size_t> playedCount{0};
    std::atomic<jack_nframes_t> firstCycle{0};
    std::atomic<bool> started{false};

    std::size_t recorded = 0;  // the recorder's
    std::vector<jack_nframes_t> recordedCycles;
    std::atomic<std::size_t> recordedCount{0};
    std::atomic<bool> done{false};
};
