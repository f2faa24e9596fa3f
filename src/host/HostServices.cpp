// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/HostServices.h"

#include "host/COrvel.h"

namespace {

// Time information freshly asked of the host; false without an adapter or
// when the host gives none.
bool askTime(COrvel* adapter, std::int32_t wanted, HostTime& time) {
    return adapter != nullptr && adapter->AskTime(wanted, time);
}

// Wraps a single event in the list form the interface expects. The list lives on this stack frame
// and only points at the caller's event, so both last just for the duration of the call.
bool sendOneEvent(COrvel* adapter, vst2::VstEvent* event) {
    vst2::VstEvents list{};
    list.numEvents = 1;
    list.reserved = 0;
    list.events[0] = event;
    list.events[1] = nullptr;
    return adapter->sendVstEventsToHost(&list);
}

}  // namespace

// Channel counts are read from the effect record itself, the one shared with the host.
std::int32_t HostGetNumInputs(COrvel* adapter) { return adapter != nullptr ? adapter->getAeffect()->numInputs : 0; }

std::int32_t HostGetNumOutputs(COrvel* adapter) { return adapter != nullptr ? adapter->getAeffect()->numOutputs : 0; }

// The setters from here to HostSetProgramsAreChunks answer 1 once the call is made. That means an
// adapter was present, not that the host took notice of the change.
std::int32_t HostSetNumInputs(COrvel* adapter, std::int32_t count) {
    if (adapter == nullptr) {
        return 0;
    }
    adapter->setNumInputs(count);
    return 1;
}

std::int32_t HostSetNumOutputs(COrvel* adapter, std::int32_t count) {
    if (adapter == nullptr) {
        return 0;
    }
    adapter->setNumOutputs(count);
    return 1;
}

std::int32_t HostSetUniqueId(COrvel* adapter, std::int32_t id) {
    if (adapter == nullptr) {
        return 0;
    }
    adapter->setUniqueID(id);
    return 1;
}

std::int32_t HostSetInitialDelay(COrvel* adapter, std::int32_t samples) {
    if (adapter == nullptr) {
        return 0;
    }
    adapter->setInitialDelay(samples);
    return 1;
}

std::int32_t HostSetIsSynth(COrvel* adapter, bool flag) {
    if (adapter == nullptr) {
        return 0;
    }
    adapter->isSynth(flag);
    return 1;
}

std::int32_t HostSetProgramsAreChunks(COrvel* adapter, bool flag) {
    if (adapter == nullptr) {
        return 0;
    }
    adapter->programsAreChunks(flag);
    return 1;
}

float HostGetSampleRate(COrvel* adapter) { return adapter != nullptr ? adapter->getSampleRate() : 0.0f; }

std::int32_t HostGetBlockSize(COrvel* adapter) { return adapter != nullptr ? adapter->getBlockSize() : 0; }

double HostGetTempo(COrvel* adapter) {
    HostTime time;
    // A result of 0.0 means that no time information came, so a caller should test for it before
    // dividing by the tempo.
    return askTime(adapter, WantTempo, time) ? time.Tempo : 0.0;
}

std::int32_t HostIsPlaying(COrvel* adapter) {
    HostTime time;
    // The && binds tighter than the ?:, so Playing is read only after the host has answered; a
    // failed request gives 0, the same as a stopped transport.
    return askTime(adapter, WantPlaying, time) && time.Playing ? 1 : 0;
}

std::int32_t HostIsRecording(COrvel* adapter) {
    HostTime time;
    return askTime(adapter, WantRecording, time) && time.Recording ? 1 : 0;
}

double HostGetPpqPosition(COrvel* adapter) {
    HostTime time;
    // Here 0.0 is ambiguous: it is a valid position at the start of the song and also the answer
    // when the host gives no time.
    return askTime(adapter, WantPpqPosition, time) ? time.PpqPosition : 0.0;
}

double HostGetBarStartPosition(COrvel* adapter) {
    HostTime time;
    return askTime(adapter, WantBarStart, time) ? time.BarStartPosition : 0.0;
}

std::int32_t HostGetTimeSignature(COrvel* adapter, double* tempo, double* numerator, double* denominator) {
    HostTime time;
    // Tempo and signature are asked for in one request, so the three values come from the same
    // answer. If it fails, none of the outputs is touched.
    if (!askTime(adapter, WantTempo | WantTimeSignature, time)) {
        return 0;
    }
    // Each output is optional; a caller passes null for what it does not need.
    if (tempo != nullptr) {
        *tempo = time.Tempo;
    }
    if (numerator != nullptr) {
        *numerator = time.TimeSigNumerator;
    }
    if (denominator != nullptr) {
        *denominator = time.TimeSigDenominator;
    }
    return 1;
}

bool HostUpdateDisplay(COrvel* adapter) { return adapter != nullptr && adapter->updateDisplay(); }

std::int32_t HostAutomateParameter(COrvel* adapter, std::int32_t index, double value) {
    if (adapter == nullptr) {
        return 0;
    }
    // The value narrows from double to float here, so a value read back may differ from the one
    // passed in the last digits.
    adapter->setParameterAutomated(index, static_cast<float>(value));
    return 1;
}

bool HostSendMidi(COrvel* adapter, std::int32_t deltaFrames, std::int32_t status, std::int32_t data1,
                  std::int32_t data2) {
    if (adapter == nullptr) {
        return false;
    }
    // Zero-filling leaves every field not set below at 0, the fourth MIDI byte included.
    vst2::VstMidiEvent event{};
    event.type = vst2::kVstMidiType;
    event.byteSize = static_cast<std::int32_t>(sizeof(vst2::VstMidiEvent));
    event.deltaFrames = deltaFrames;
    // Only the low eight bits of each number are kept: a status of 0x190 would go out as 0x90.
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(data1);
    event.midiData[2] = static_cast<char>(data2);
    // The cast treats the MIDI record as the generic event; the type field set above tells the
    // receiver which record it really is.
    return sendOneEvent(adapter, reinterpret_cast<vst2::VstEvent*>(&event));
}

bool HostSendSysex(COrvel* adapter, std::int32_t deltaFrames, const char* bytes, std::int32_t length) {
    if (adapter == nullptr) {
        return false;
    }
    vst2::VstMidiSysexEvent event{};
    event.type = vst2::kVstSysExType;
    event.byteSize = static_cast<std::int32_t>(sizeof(vst2::VstMidiSysexEvent));
    event.deltaFrames = deltaFrames;
    // The dump's length is separate from byteSize, which covers the record alone. The bytes are
    // not copied here, so the caller's buffer must stay valid during the call.
    event.dumpBytes = length;
    // The host only reads the dump; the record has no const form.
    event.sysexDump = const_cast<char*>(bytes);
    return sendOneEvent(adapter, reinterpret_cast<vst2::VstEvent*>(&event));
}

// Takes one event per call from the adapter, so a caller repeats it until the answer is 0. The
// return value, not the delivered numbers, tells an empty ring from an event.
std::int32_t HostReceiveMidi(COrvel* adapter, std::int32_t* deltaFrames, std::int32_t* status, std::int32_t* data1,
                             std::int32_t* data2) {
    if (adapter == nullptr) {
        return 0;
    }
    vst2::VstMidiEvent event{};
    const bool taken = adapter->TakeMidiEvent(event);
    const auto deliver = [](std::int32_t* target, std::int32_t value) {
        if (target != nullptr) {
            *target = value;
        }
    };
    // An empty ring delivers zeros, as does the zero-filled record above.
    deliver(deltaFrames, event.deltaFrames);
    // Bytes are delivered sign-extended: a note-on status 0x90 arrives as -112, and masking with
    // 0xFF gives 144 again. Data bytes from 0 to 127 are unchanged.
    deliver(status, static_cast<signed char>(event.midiData[0]));
    deliver(data1, static_cast<signed char>(event.midiData[1]));
    deliver(data2, static_cast<signed char>(event.midiData[2]));
    return taken ? 1 : 0;
}
