// SPDX-License-Identifier: GPL-3.0-or-later
// What the runtime needs from the plug-in format that hosts its audio side.
// The runtime declares it and knows nothing else of its host; each format's
// instance implements it (the VST 2.x adapter COrvel, PreampInstance for the
// other formats). What the panel needs is PanelHost, apart from this.
//
// Threads: the sections call these from inside the instance on the thread
// that runs them: SampleRate while the instance is set up or resumed,
// ReportLatency and AskTime from the block on the audio thread, so an
// implementation must answer them without waiting.
#pragma once

#include <cstdint>

// Transport and tempo as the host reports them at the moment of asking.
struct HostTime {
    double Tempo = 0.0;
    double PpqPosition = 0.0;
    double BarStartPosition = 0.0;
    double TimeSigNumerator = 0.0;
    double TimeSigDenominator = 0.0;
    bool Playing = false;
    bool Recording = false;
};

// The parts of HostTime a request wants; a host may fill in more, and the
// answer's own validity flags are not consulted.
enum HostTimeWanted : std::int32_t {
    WantTempo = 1 << 0,
    WantPlaying = 1 << 1,
    WantRecording = 1 << 2,
    WantPpqPosition = 1 << 3,
    WantBarStart = 1 << 4,
    WantTimeSignature = 1 << 5,
};

class RuntimeHost {
public:
    // What the host last told the instance.
    virtual float SampleRate() = 0;

    // The delay, in samples, of the output behind the input. A format that
    // must announce it on another thread keeps it for that thread to read.
    virtual void ReportLatency(std::int32_t samples) = 0;

    // Asks the host anew; false when it gives no time information.
    virtual bool AskTime(std::int32_t wanted, HostTime& time) = 0;

protected:
    ~RuntimeHost() = default;
};
