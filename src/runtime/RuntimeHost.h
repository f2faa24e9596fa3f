// What the runtime needs from the plug-in format that hosts it. The runtime
// declares it and knows nothing else of its host; each format's adapter
// implements it (the VST 2.x adapter COrvel, an LV2 wrapper likewise). The
// sections call it from inside the instance, with the instance lock held.
#pragma once

#include <cstdint>

class TavrinCanvas;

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

    // The delay, in samples, of the output behind the input.
    virtual void ReportLatency(std::int32_t samples) = 0;

    // Asks the host anew; false when it gives no time information.
    virtual bool AskTime(std::int32_t wanted, HostTime& time) = 0;

    // Automation notices. A gesture on a parameter is BeginEdit, any number of
    // AutomateParameter calls with the normalised value the instance holds
    // already, then EndEdit. The panel collects them during its drawing pass
    // (EditGestures) and the editor delivers them after releasing the lock,
    // so these three, unlike the rest, are called with no lock held.
    virtual void BeginEdit(std::int32_t parameter) = 0;
    virtual void AutomateParameter(std::int32_t parameter, double normalized) = 0;
    virtual void EndEdit(std::int32_t parameter) = 0;

    // Editor hooks: a redraw request (false without an open view), and the
    // canvas the drawing section draws on (null without an editor).
    virtual bool RepaintEditor() = 0;
    virtual TavrinCanvas* Canvas() = 0;

protected:
    ~RuntimeHost() = default;
};
