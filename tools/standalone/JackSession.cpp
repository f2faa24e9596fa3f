// SPDX-License-Identifier: GPL-3.0-or-later
#include "JackSession.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// libjack prints its own lines for a failed open; the one line that says
// what to do is ours.
void Quiet(const char*) {}

void Range(jack_port_t* port, jack_latency_callback_mode_t mode, jack_latency_range_t& range) {
    jack_port_get_latency_range(port, mode, &range);
}

}  // namespace

JackSession::JackSession(const char* clientName) {
    // These handlers belong to libjack as a whole, not to one client, and are set before the open
    // so that its messages are already silenced.
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    jack_status_t status{};
    // A server starved of the processor (a machine busy building) can answer
    // later than libjack waits: that open is a communication error, and is
    // asked again for a few seconds before it is the answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Only a communication error is tried again; a missing server (JackServerFailed) or another
    // refusal ends the loop after one attempt. With 200 ms between attempts, at most about 25 fit
    // into the five seconds. The deadline is checked after an attempt, so an open that itself
    // takes long can run past it.
    do {
        client = jack_client_open(clientName, JackNoStartServer, &status);
        if (client == nullptr && (status & JackServerError) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (client == nullptr && (status & JackServerError) != 0 && (status & JackServerFailed) == 0 &&
             std::chrono::steady_clock::now() < deadline);
    if (client == nullptr) {
        if ((status & JackServerFailed) != 0) {
            throw NoServerError(
                "no JACK server is running: start one (jackd -d alsa, or qjackctl), or run grombler under PipeWire's "
                "JACK (pw-jack grombler)");
        }
        throw ToolError("the JACK server refused the client (status " + std::to_string(static_cast<int>(status)) + ")");
    }
    input = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    left = jack_port_register(client, "out_left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    right = jack_port_register(client, "out_right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (input == nullptr || left == nullptr || right == nullptr) {
        // The destructor does not run when the constructor throws, so the client has to be closed
        // here; that also gives up the ports that were registered.
        jack_client_close(client);
        throw ToolError("the JACK server refused grombler's ports");
    }
    // Set before the client is activated, as JACK requires of callbacks.
    jack_on_info_shutdown(client, OnShutdown, this);
    jack_set_xrun_callback(client, OnXrun, this);
}

JackSession::~JackSession() {
    // Processing stops before the client is closed, so that no callback is still using the
    // session.
    Stop();
    jack_client_close(client);
}

double JackSession::SampleRate() const { return jack_get_sample_rate(client); }
std::uint32_t JackSession::BufferSize() const { return jack_get_buffer_size(client); }
std::string JackSession::ClientName() const { return jack_get_client_name(client); }
std::string JackSession::InputName() const { return jack_port_name(input); }
std::string JackSession::LeftName() const { return jack_port_name(left); }
std::string JackSession::RightName() const { return jack_port_name(right); }

// The preamp and the peaks are borrowed and must outlive the processing, that is, until Stop. Both
// pointers are stored before jack_activate, because OnProcess can run from then on and uses them
// without a check. If activation fails, running stays false and Stop has nothing to undo.
void JackSession::Start(PreampInstance& preamp, LevelPeaks& levelPeaks) {
    instance = &preamp;
    peaks = &levelPeaks;
    jack_set_process_callback(client, OnProcess, this);
    jack_set_latency_callback(client, OnLatency, this);
    if (jack_activate(client) != 0) throw ToolError("the JACK server did not start grombler's processing");
    running = true;
}

// May be called more than once: the destructor calls it again after an explicit Stop, and running
// makes that second call return at once. With the server gone there is nothing left to deactivate.
void JackSession::Stop() {
    if (!running) return;
    running = false;
    if (!ServerGone()) jack_deactivate(client);
}

// Runs on JACK's realtime thread, so nothing called from here may block or allocate. The port
// buffers are fetched in each cycle because their addresses hold for that cycle only.
int JackSession::OnProcess(jack_nframes_t frames, void* self) {
    auto& session = *static_cast<JackSession*>(self);
    const auto* in = static_cast<const float*>(jack_port_get_buffer(session.input, frames));
    auto* outLeft = static_cast<float*>(jack_port_get_buffer(session.left, frames));
    auto* outRight = static_cast<float*>(jack_port_get_buffer(session.right, frames));
    // The preamp hears its left input; the right one is the same signal.
    const float* inputs[PreampInstance::AudioChannels] = {in, in};
    float* outputs[PreampInstance::AudioChannels] = {outLeft, outRight};
    session.instance->Process(inputs, outputs, frames);
    // Comes after Process, as only then do the output buffers hold this block.
    session.peaks->Note(in, outLeft, outRight, frames);
    // Any other value would tell JACK that processing failed and take the client out of the graph.
    return 0;
}

// What reaches our outputs left the capture side the effect's latency later;
// what enters our input plays that much later than the outputs' own delay.
void JackSession::OnLatency(jack_latency_callback_mode_t mode, void* self) {
    auto& session = *static_cast<JackSession*>(self);
    // A negative latency would turn into a huge number in the unsigned frame count, so it is held
    // at 0.
    const auto delay = static_cast<jack_nframes_t>(std::max(0, session.instance->Latency()));
    jack_latency_range_t range{};
    // Capture latency runs downstream: what the input port reports, plus the delay, is set on both
    // outputs. An input at 256 to 256 frames with a delay of 64 gives 320 to 320.
    if (mode == JackCaptureLatency) {
        Range(session.input, mode, range);
        range.min += delay;
        range.max += delay;
        jack_port_set_latency_range(session.left, mode, &range);
        jack_port_set_latency_range(session.right, mode, &range);
    } else {
        jack_latency_range_t other{};
        Range(session.left, mode, range);
        Range(session.right, mode, other);
        // Playback latency runs upstream, and the one input feeds both outputs, so its range has
        // to cover both. Left at 128 to 256 and right at 200 to 300 with a delay of 64 give 192 to
        // 364.
        range.min = std::min(range.min, other.min) + delay;
        range.max = std::max(range.max, other.max) + delay;
        jack_port_set_latency_range(session.input, mode, &range);
    }
}

int JackSession::OnXrun(void* self) {
    // Relaxed order is enough, since the count stands alone and no other data is published with
    // it.
    static_cast<JackSession*>(self)->xruns.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

void JackSession::OnShutdown(jack_status_t, const char* reason, void* self) {
    auto& session = *static_cast<JackSession*>(self);
    // The text is cut to the buffer's size and always terminated. It is written before the flag is
    // stored with release order, so that a thread which sees the flag can also read the complete
    // reason.
    std::snprintf(session.goneReason, sizeof session.goneReason, "%s", reason != nullptr ? reason : "");
    session.serverGone.store(true, std::memory_order_release);
}

// The buffer is read only once the flag is set; before that, OnShutdown might still be writing it.
std::string JackSession::GoneReason() const { return ServerGone() ? goneReason : ""; }

void JackSession::AnnounceLatencyChange() {
    // The recomputation makes JACK call OnLatency again, which then reads the new value from the
    // instance. Before Start there is no instance and nothing to announce.
    if (instance != nullptr && instance->LatencyChanged() && !ServerGone()) jack_recompute_total_latencies(client);
}

// The longest way from capture to playback in frames: up to the input, through the effect, and on
// to the slower output. With 256, 64 and outputs at 512 and 480 that is 832. Before Start the
// effect counts as 0.
std::uint32_t JackSession::TotalLatency() const {
    jack_latency_range_t captured{}, toLeft{}, toRight{};
    jack_port_get_latency_range(input, JackCaptureLatency, &captured);
    jack_port_get_latency_range(left, JackPlaybackLatency, &toLeft);
    jack_port_get_latency_range(right, JackPlaybackLatency, &toRight);
    return captured.max + static_cast<std::uint32_t>(std::max(0, instance != nullptr ? instance->Latency() : 0)) +
           std::max(toLeft.max, toRight.max);
}

// JACK gives a percentage for all its clients together, not for grombler alone.
float JackSession::DspLoad() const { return jack_cpu_load(client); }

std::vector<std::string> JackSession::Physical(unsigned long flags) const {
    std::vector<std::string> names;
    // A port must have all the given flags to be listed. JACK answers null when none matches,
    // which gives an empty list; otherwise the array ends with a null entry and is freed with
    // jack_free once the names are copied.
    if (const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | flags)) {
        for (const char** port = ports; *port != nullptr; ++port) names.emplace_back(*port);
        jack_free(ports);
    }
    return names;
}

// Directions are seen from JACK: a capture port puts signal out, so a source is an output port and
// a sink an input port.
std::vector<std::string> JackSession::PhysicalSources() const { return Physical(JackPortIsOutput); }
std::vector<std::string> JackSession::PhysicalSinks() const { return Physical(JackPortIsInput); }

std::string JackSession::Connect(const std::string& source, const std::string& destination) {
    // Answers an empty text on success, otherwise the reason. Both names are looked up first so
    // that the message can say which port is missing.
    if (jack_port_by_name(client, source.c_str()) == nullptr) return "no port " + source;
    if (jack_port_by_name(client, destination.c_str()) == nullptr) return "no port " + destination;
    const int result = jack_connect(client, source.c_str(), destination.c_str());
    // EEXIST means that the two ports are already connected, which is the wanted state and counts
    // as success.
    if (result != 0 && result != EEXIST) return "cannot connect " + source + " to " + destination;
    return {};
}

std::vector<std::string> JackSession::PortsOf(jack_port_t* port) const {
    std::vector<std::string> names;
    // Null stands for a port without connections and gives an empty list.
    if (const char** ports = jack_port_get_all_connections(client, port)) {
        for (const char** name = ports; *name != nullptr; ++name) names.emplace_back(*name);
        jack_free(ports);
    }
    return names;
}

Connections JackSession::Current() const { return {PortsOf(input), PortsOf(left), PortsOf(right)}; }
