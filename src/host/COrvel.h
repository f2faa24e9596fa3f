// The VST 2.x host adapter: the object the host talks to. It forwards each
// host operation to one entry of its EffectEntries copy, receives MIDI into a
// ring, answers the can-do query, and owns the runtime object and the editor.
// It is the runtime's host (RuntimeHost for the audio side, PanelHost for the
// panel) and the editor's client (EditorClient), so neither of them knows the
// plug-in format.
//
// One lock per instance guards the runtime: every operation that runs an
// entry holds RuntimeMutex() for its length (the audio bridge once per block).
// It is recursive because runtime code may call host services that come back
// into the adapter. The editor's view takes the same lock around its calls.
#pragma once

#include "editor/EditorClient.h"
#include "host/EffectEntries.h"
#include "platform/vst2/AudioEffectX.h"
#include "runtime/EditGestures.h"
#include "runtime/PanelHost.h"
#include "runtime/RuntimeHost.h"

#include <cstdint>
#include <mutex>
#include <vector>

class TTavrin;

class COrvel : public AudioEffectX, public RuntimeHost, public PanelHost, public EditorClient {
public:
    static constexpr std::int32_t kMidiRingSize = 1000;

    COrvel(TTavrin* runtime, const EffectEntries& entries, vst2::HostCallback audioMaster, std::int32_t numPrograms,
           std::int32_t numParams);
    ~COrvel() override;

    void open() override;
    void close() override;
    void suspend() override;
    void resume() override;
    // A rate set while the effect is on takes effect before the next block:
    // some hosts (Audacity) resume first and set the rate after. A rate set
    // while suspended waits for the resume, as the format has it.
    void setSampleRate(float rate) override;
    void processReplacing(float** inputs, float** outputs, vst2::Int32 frames) override;
    void processDoubleReplacing(double** inputs, double** outputs, vst2::Int32 frames) override;
    void setParameter(vst2::Int32 index, float value) override;
    float getParameter(vst2::Int32 index) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(vst2::Int32 index, char* label) override;
    void getParameterDisplay(vst2::Int32 index, char* text) override;
    void getParameterName(vst2::Int32 index, char* text) override;
    vst2::Int32 getChunk(void** data, bool isPreset) override;
    vst2::Int32 setChunk(void* data, vst2::Int32 byteSize, bool isPreset) override;
    bool getProgramNameIndexed(vst2::Int32 category, vst2::Int32 index, char* text) override;
    vst2::Int32 processEvents(vst2::VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    vst2::Int32 getVendorVersion() override;
    vst2::Int32 canDo(char* text) override;
    // Every declared parameter is automatable.
    bool canParameterBeAutomated(vst2::Int32 index) override;
    // Switches and stepped parameters say so; continuous ones answer false.
    bool getParameterProperties(vst2::Int32 index, vst2::VstParameterProperties* properties) override;
    // Takes the panel scale hosts send as index 'PreS', value 'AeCs' with the
    // scale as opt.
    vst2::IntPtr vendorSpecific(vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt) override;

    TTavrin* Runtime() const { return runtime; }
    const EffectEntries& Entries() const { return entries; }
    std::recursive_mutex& RuntimeMutex() override { return runtimeMutex; }

    // Takes the next MIDI event of the ring; false when the ring is empty.
    bool TakeMidiEvent(vst2::VstMidiEvent& event);

    // RuntimeHost: what the runtime asks of its host.
    float SampleRate() override;
    void ReportLatency(std::int32_t samples) override;
    bool AskTime(std::int32_t wanted, HostTime& time) override;
    // PanelHost: what the panel asks of its editor's host.
    void BeginEdit(std::int32_t parameter) override;
    void AutomateParameter(std::int32_t parameter, double normalized) override;
    void EndEdit(std::int32_t parameter) override;
    bool RepaintEditor() override;
    TavrinCanvas* Canvas() override;

    // EditorClient: the editor's drawing and input, through the entries.
    bool HasDrawing() override { return entries.OnDraw != nullptr; }
    void DrawLocked(double width, double height) override;
    void Idle() override;
    void MouseDown(double x, double y, std::int32_t buttons) override;
    void MouseUp(double x, double y) override;
    void MouseMove(double x, double y) override;
    void MouseWheel(double x, double y, double notches, std::int32_t buttons) override;
    void MouseExit() override;
    void SendEditNotices() override;
    void EndEdits() override;
    bool RequestResize(std::int32_t width, std::int32_t height) override;
    bool ControlAt(double x, double y) override;
    void ResetAllToDefaults() override;
    void KeyDown(std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey) override;
    void KeyUp(std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey) override;

private:
    // The panel's edit notices so far, taken under the lock.
    std::vector<EditNotice> TakeEditNotices(bool endOpenEdits);

    TTavrin* runtime;
    std::int32_t midiWritePosition = 0;
    std::int32_t midiReadPosition = 0;
    std::vector<vst2::VstMidiEvent> midiRing;
    EffectEntries entries;
    std::recursive_mutex runtimeMutex;
    // Between resume and suspend; guarded by the instance lock.
    bool resumed = false;
};

// Builds an adapter around the runtime object after asking the host for its
// version, and makes it the runtime's host. When the host does not answer (or there is no host callback) the
// answer is null and the runtime object is destroyed here, so that nothing of
// the refused instance stays behind.
COrvel* CreateAdapter(TTavrin* runtime, const EffectEntries& entries, vst2::HostCallback audioMaster,
                      std::int32_t numPrograms, std::int32_t numParams);
