/*
 * Splits the work between two JACK process callbacks, which move the samples, and the calling
 * thread, which sets up and waits. The constructor must come first, then ConnectTo, then
 * PlayAndRecord, which raises the playing flag. The player callback answers by publishing its
 * first cycle, the recorder callback starts from that cycle, and a full recording raises the flag
 * that ends the wait. Sample positions are plain integers because one callback owns each; what
 * crosses threads goes through atomics. The flags are never lowered, so an object makes one
 * recording.
 */
#include "SignalLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

SignalLoop::SignalLoop(const JackTestServer& server, std::vector<float> played, std::size_t recordFrames)
    : left(recordFrames), right(recordFrames), signal(std::move(played)) {
    // Room for every cycle, however short the buffers.
    playedCycles.resize(recordFrames + 1);
    // Sized before activation, so that the callbacks need not allocate. With one-frame buffers a
    // recording takes recordFrames cycles, which still fit.
    recordedCycles.resize(recordFrames + 1);
    player = server.Open("tester_player");
    recorder = server.Open("tester_recorder");
    // The ports stay null here; ConnectTo reports the failure, and the destructor closes whichever
    // client did open.
    if (player == nullptr || recorder == nullptr) return;
    playPort = jack_port_register(player, "play", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    leftPort = jack_port_register(recorder, "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    rightPort = jack_port_register(recorder, "right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    // Ports and callbacks come before activation: the callbacks use the ports from their first
    // cycle, and JACK does not accept a new process callback on an active client.
    jack_set_process_callback(player, PlayerProcess, this);
    jack_set_process_callback(recorder, RecorderProcess, this);
    jack_activate(player);
    jack_activate(recorder);
}

SignalLoop::~SignalLoop() {
    // Closing a client ends its callbacks, and this happens before the vectors they write to are
    // destroyed.
    if (player != nullptr) jack_client_close(player);
    if (recorder != nullptr) jack_client_close(recorder);
}

std::string SignalLoop::ConnectTo(const std::string& client) {
    if (player == nullptr || recorder == nullptr) return "the test clients could not open";
    const std::string in = client + ":in", outLeft = client + ":out_left", outRight = client + ":out_right";
    if (!WaitForPort(player, in, 10)) return "no port " + in + " within 10 s";
    // jack_connect takes the source first, so the player's own port leads here and the recorder's
    // own ports come second below.
    if (jack_connect(player, jack_port_name(playPort), in.c_str()) != 0) return "cannot connect " + in;
    if (jack_connect(recorder, outLeft.c_str(), jack_port_name(leftPort)) != 0) return "cannot connect " + outLeft;
    if (jack_connect(recorder, outRight.c_str(), jack_port_name(rightPort)) != 0) return "cannot connect " + outRight;
    return {};
}

bool SignalLoop::PlayAndRecord(double seconds) {
    // Freewheeling, the server runs each cycle once every client has done
    // its part, with no deadline to miss: a busy machine slows the recording
    // down but cannot cost it a cycle.
    const bool freewheeling = jack_set_freewheel(recorder, 1) == 0;
    playing.store(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (freewheeling) jack_set_freewheel(recorder, 0);
    return done.load();
}

bool SignalLoop::Whole() const {
    const std::size_t count = recordedCount.load();
    // Cycles played after the recording filled up are ignored. Played 0, 256, 512 against recorded
    // 0, 256 is whole; recorded 0, 512 is not, because 512 meets 256.
    if (count == 0 || playedCount.load() < count) return false;
    return std::equal(recordedCycles.begin(), recordedCycles.begin() + static_cast<std::ptrdiff_t>(count),
                      playedCycles.begin());
}

int SignalLoop::PlayerProcess(jack_nframes_t frames, void* self) {
    auto& loop = *static_cast<SignalLoop*>(self);
    auto* out = static_cast<float*>(jack_port_get_buffer(loop.playPort, frames));
    // Silence first: it covers the cycles before the start and after the end, and the rest of a
    // block the signal only partly fills.
    std::fill(out, out + frames, 0.0f);
    if (!loop.playing.load(std::memory_order_acquire)) return 0;
    const jack_nframes_t now = jack_last_frame_time(loop.player);
    if (!loop.started.load(std::memory_order_relaxed)) {
        loop.firstCycle.store(now, std::memory_order_relaxed);
        // Stored after firstCycle with release order, so a recorder that sees started also sees
        // the right first cycle.
        loop.started.store(true, std::memory_order_release);
    }
    const std::size_t count = loop.playedCount.load(std::memory_order_relaxed);
    if (count < loop.playedCycles.size()) {
        loop.playedCycles[count] = now;
        loop.playedCount.store(count + 1, std::memory_order_release);
    }
    if (loop.played < loop.signal.size()) {
        // A signal of 1000 frames in cycles of 256 gives three full blocks, then 232 frames
        // followed by 24 of silence.
        const std::size_t take = std::min<std::size_t>(frames, loop.signal.size() - loop.played);
        std::copy_n(loop.signal.begin() + static_cast<std::ptrdiff_t>(loop.played), take, out);
        loop.played += take;
    }
    return 0;
}

int SignalLoop::RecorderProcess(jack_nframes_t frames, void* self) {
    auto& loop = *static_cast<SignalLoop*>(self);
    // Once done is set, left and right are no longer written, so the waiting thread can read them.
    if (loop.done.load(std::memory_order_relaxed) || !loop.started.load(std::memory_order_acquire)) return 0;
    const jack_nframes_t now = jack_last_frame_time(loop.recorder);
    // Frame times wrap around; the difference says whether this cycle is the
    // first one played or after it.
    if (static_cast<std::int32_t>(now - loop.firstCycle.load(std::memory_order_relaxed)) < 0) return 0;
    const std::size_t count = loop.recordedCount.load(std::memory_order_relaxed);
    if (count < loop.recordedCycles.size()) {
        loop.recordedCycles[count] = now;
        loop.recordedCount.store(count + 1, std::memory_order_release);
    }
    const auto* inLeft = static_cast<const float*>(jack_port_get_buffer(loop.leftPort, frames));
    const auto* inRight = static_cast<const float*>(jack_port_get_buffer(loop.rightPort, frames));
    const std::size_t take = std::min<std::size_t>(frames, loop.left.size() - loop.recorded);
    std::copy_n(inLeft, take, loop.left.begin() + static_cast<std::ptrdiff_t>(loop.recorded));
    std::copy_n(inRight, take, loop.right.begin() + static_cast<std::ptrdiff_t>(loop.recorded));
    loop.recorded += take;
    // Release order makes the samples visible to the thread that sees done.
    if (loop.recorded == loop.left.size()) loop.done.store(true, std::memory_order_release);
    return 0;
}
