// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 2.x host services: what the adapter's entries and its RuntimeHost
// side ask of the host and of the editor. Each takes the instance's adapter
// and answers 0 (or false) without doing anything when the adapter is absent.
#pragma once

#include <cstdint>

class COrvel;
class TavrinCanvas;

// Record settings and counts.
std::int32_t HostGetNumInputs(COrvel* adapter);
std::int32_t HostGetNumOutputs(COrvel* adapter);
std::int32_t HostSetNumInputs(COrvel* adapter, std::int32_t count);
std::int32_t HostSetNumOutputs(COrvel* adapter, std::int32_t count);
std::int32_t HostSetUniqueId(COrvel* adapter, std::int32_t id);
std::int32_t HostSetInitialDelay(COrvel* adapter, std::int32_t samples);
std::int32_t HostSetIsSynth(COrvel* adapter, bool flag);
std::int32_t HostSetProgramsAreChunks(COrvel* adapter, bool flag);

// What the host last told the instance.
float HostGetSampleRate(COrvel* adapter);
std::int32_t HostGetBlockSize(COrvel* adapter);

// Transport and tempo, asked anew at every call.
double HostGetTempo(COrvel* adapter);
std::int32_t HostIsPlaying(COrvel* adapter);
std::int32_t HostIsRecording(COrvel* adapter);
double HostGetPpqPosition(COrvel* adapter);
double HostGetBarStartPosition(COrvel* adapter);
std::int32_t HostGetTimeSignature(COrvel* adapter, double* tempo, double* numerator, double* denominator);

// Notifications to the host.
bool HostUpdateDisplay(COrvel* adapter);
std::int32_t HostAutomateParameter(COrvel* adapter, std::int32_t index, double value);

// MIDI.
bool HostSendMidi(COrvel* adapter, std::int32_t deltaFrames, std::int32_t status, std::int32_t data1,
                  std::int32_t data2);
bool HostSendSysex(COrvel* adapter, std::int32_t deltaFrames, const char* bytes, std::int32_t length);
std::int32_t HostReceiveMidi(COrvel* adapter, std::int32_t* deltaFrames, std::int32_t* status, std::int32_t* data1,
                             std::int32_t* data2);

// The editor object.
bool HostCreateEditor(COrvel* adapter, std::int32_t width, std::int32_t height);
bool HostRepaintEditor(COrvel* adapter);
// The host's panel scale for the editor; false without an editor.
bool HostSetEditorScale(COrvel* adapter, double scale);
// The editor's paint surface, where the runtime draws; null without an editor.
TavrinCanvas* EditorCanvas(COrvel* adapter);
