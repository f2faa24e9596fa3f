/*
 * Turns calls from the host and the editor into calls of the effect's entries, and requests from
 * the runtime and its panel into host services. Forwarded operations go through forward or
 * forwardOr, which skip an absent entry and otherwise hold the instance lock while it runs. MIDI
 * is not forwarded but stored: processEvents writes it into a ring and TakeMidiEvent hands it out
 * later. Edit notices are collected under the lock and delivered after that hold ends.
 * CreateAdapter comes first: it asks the host for its version, constructs the adapter, which runs
 * OnCreate, and then links the runtime back to it.
 */
#include "host/COrvel.h"

#include "host/HostServices.h"
#include "host/ParameterProperties.h"
#include "runtime/SliderDefaults.h"
#include "runtime/Tavrin.h"

#include <cstring>

using vst2::Int32;

namespace {

// Runs one entry under the instance lock, or answers the fall-back when the
// entry is absent.
template <typename Result, typename Entry, typename... Args>
Result forwardOr(Result fallback, COrvel& adapter, Entry entry, Args... args) {
    // Tested before locking, so an absent entry costs no wait. The entries are copied in the
    // constructor and not changed afterwards, so reading the pointer needs no guard.
    if (entry == nullptr) {
        return fallback;
    }
    std::lock_guard lock(adapter.RuntimeMutex());
    return static_cast<Result>(entry(&adapter, args...));
}

// The same for entries with no answer to pass on. Callers that already hold the lock, such as
// suspend, may use it because the mutex is recursive.
template <typename Entry, typename... Args>
void forward(COrvel& adapter, Entry entry, Args... args) {
    if (entry == nullptr) {
        return;
    }
    std::lock_guard lock(adapter.RuntimeMutex());
    entry(&adapter, args...);
}

}  // namespace

COrvel::COrvel(TTavrin* runtime, const EffectEntries& entries, vst2::HostCallback audioMaster, std::int32_t numPrograms,
               std::int32_t numParams)
    : AudioEffectX(audioMaster, numPrograms, numParams),
      runtime(runtime),
      midiRing(kMidiRingSize, vst2::VstMidiEvent{}),
      entries(entries) {
    canProcessReplacing(true);
    canDoubleReplacing(true);
    // The members are initialised by now, so OnCreate finds the ring, the entries and the mutex
    // ready. The runtime does not point back to this adapter yet: CreateAdapter sets that after
    // construction.
    forward(*this, this->entries.OnCreate);
}

COrvel::~COrvel() {
    std::lock_guard lock(runtimeMutex);
    if (entries.OnDestroy != nullptr) {
        entries.OnDestroy(this);
    }
    // Cleared after OnDestroy, so that the entry can still reach the runtime through the adapter.
    // The guard ends with this body, before the mutex member is destroyed.
    runtime = nullptr;
    midiRing.clear();
    midiRing.shrink_to_fit();
    // The base destructor deletes the editor, and with it the font cache.
}

void COrvel::open() { forward(*this, entries.OnOpen); }
void COrvel::close() { forward(*this, entries.OnClose); }
void COrvel::suspend() {
    std::lock_guard lock(runtimeMutex);
    // Flag and entry change under one hold of the lock, so a setSampleRate on another thread
    // cannot fall between them.
    resumed = false;
    forward(*this, entries.OnSuspend);
}

void COrvel::resume() {
    // The base call comes before the guard, so whatever it asks of the host is not asked under
    // this lock.
    AudioEffectX::resume();
    std::lock_guard lock(runtimeMutex);
    resumed = true;
    forward(*this, entries.OnResume);
}

void COrvel::setSampleRate(float rate) {
    std::lock_guard lock(runtimeMutex);
    // Compared before the base call takes the new rate, since afterwards the two would be equal.
    // Going from 44100 to 48000 while resumed runs OnResume again; setting 48000 once more does
    // not.
    const bool changed = rate != getSampleRate();
    AudioEffectX::setSampleRate(rate);
    // Resuming again reads the rate and derives the coefficients from it,
    // exactly as if the rate had come before the resume.
    if (changed && resumed) forward(*this, entries.OnResume);
}

// Without an entry the output buffers are left as they came.
void COrvel::processReplacing(float** inputs, float** outputs, Int32 frames) {
    forward(*this, entries.OnProcessReplacing, inputs, outputs, frames);
}

void COrvel::processDoubleReplacing(double** inputs, double** outputs, Int32 frames) {
    forward(*this, entries.OnProcessDoubleReplacing, inputs, outputs, frames);
}

void COrvel::setParameter(Int32 index, float value) {
    forward(*this, entries.OnSetParameter, index, static_cast<double>(value));
}

float COrvel::getParameter(Int32 index) { return forwardOr(0.0f, *this, entries.OnGetParameter, index); }

void COrvel::setProgramName(char* name) { forward(*this, entries.OnSetProgramName, static_cast<const char*>(name)); }
void COrvel::getProgramName(char* name) { forward(*this, entries.OnGetProgramName, name); }
void COrvel::getParameterLabel(Int32 index, char* label) { forward(*this, entries.OnGetParameterLabel, index, label); }
void COrvel::getParameterDisplay(Int32 index, char* text) {
    forward(*this, entries.OnGetParameterDisplay, index, text);
}
void COrvel::getParameterName(Int32 index, char* text) { forward(*this, entries.OnGetParameterName, index, text); }

// Without an entry the answer is 0 bytes and data is not written.
Int32 COrvel::getChunk(void** data, bool isPreset) {
    return forwardOr(Int32{0}, *this, entries.OnGetChunk, data, isPreset);
}

Int32 COrvel::setChunk(void* data, Int32 byteSize, bool isPreset) {
    return forwardOr(Int32{0}, *this, entries.OnSetChunk, data, byteSize, isPreset);
}

// The entry's number becomes a flag: 0, which is also the answer without an entry, gives false,
// and other values give true.
bool COrvel::getProgramNameIndexed(Int32 category, Int32 index, char* text) {
    return forwardOr(Int32{0}, *this, entries.OnGetProgramNameIndexed, category, index, text) != 0;
}

bool COrvel::getEffectName(char* name) { return forwardOr(Int32{0}, *this, entries.OnGetEffectName, name) != 0; }
bool COrvel::getVendorString(char* text) { return forwardOr(Int32{0}, *this, entries.OnGetVendorString, text) != 0; }
bool COrvel::getProductString(char* text) { return forwardOr(Int32{0}, *this, entries.OnGetProductString, text) != 0; }
Int32 COrvel::getVendorVersion() { return forwardOr(Int32{0}, *this, entries.OnGetVendorVersion); }

Int32 COrvel::processEvents(vst2::VstEvents* events) {
    if (events == nullptr) {
        return 1;
    }
    // Hosts allocate the list with room for numEvents pointers, beyond the
    // two the record declares.
    vst2::VstEvent* const* list = events->events;
    // Held over the whole list, so a reader on another thread does not see half of it.
    std::lock_guard lock(runtimeMutex);
    for (Int32 i = 0; i < events->numEvents; ++i) {
        const vst2::VstEvent* event = list[i];
        if (event == nullptr || event->type != vst2::kVstMidiType) {
            continue;
        }
        // VstEvent is just the common beginning of the event records. The type test above is what
        // allows reading the larger VstMidiEvent size here.
        std::memcpy(&midiRing[static_cast<std::size_t>(midiWritePosition)], event, sizeof(vst2::VstMidiEvent));
        // After slot 999 the sum equals 1000 and the position returns to 0, so it stays within the
        // ring.
        midiWritePosition = midiWritePosition + 1 == kMidiRingSize ? 0 : midiWritePosition + 1;
    }
    return 1;
}

bool COrvel::TakeMidiEvent(vst2::VstMidiEvent& event) {
    std::lock_guard lock(runtimeMutex);
    // Equal positions mean an empty ring, and event is then left untouched. An entry may call this
    // while it runs, since its thread already holds the lock.
    if (midiReadPosition == midiWritePosition) {
        return false;
    }
    event = midiRing[static_cast<std::size_t>(midiReadPosition)];
    midiReadPosition = midiReadPosition + 1 == kMidiRingSize ? 0 : midiReadPosition + 1;
    return true;
}

Int32 COrvel::canDo(char* text) {
    // The flag word with the instrument bit is a positive answer other than 1,
    // so the base resume does not ask the host for MIDI.
    if (text != nullptr && std::strcmp(text, "receiveVstMidiEvent") == 0) {
        return cEffect.flags | vst2::effFlagsIsSynth;
    }
    // The format's plain no, for a null text as for other queries.
    return -1;
}

bool COrvel::canParameterBeAutomated(Int32 index) { return index >= 0 && index < getNumParams(); }

bool COrvel::getParameterProperties(Int32 index, vst2::VstParameterProperties* properties) {
    if (properties == nullptr || runtime == nullptr) return false;
    std::lock_guard lock(runtimeMutex);
    return DescribeParameterSteps(*runtime, index, *properties);
}

// These host calls take no lock of their own. When an entry makes them the lock is already held,
// and a host that calls back on the same thread gets in again because the mutex is recursive.
float COrvel::SampleRate() { return HostGetSampleRate(this); }
void COrvel::ReportLatency(std::int32_t samples) { HostSetInitialDelay(this, samples); }
void COrvel::BeginEdit(std::int32_t parameter) { beginEdit(parameter); }
// The value is the instance's already (the panel set it): only the notice
// goes out, so a host that answers it with setParameter changes nothing twice.
void COrvel::AutomateParameter(std::int32_t parameter, double normalized) {
    notifyAutomated(parameter, static_cast<float>(normalized));
}
void COrvel::EndEdit(std::int32_t parameter) { endEdit(parameter); }
bool COrvel::RepaintEditor() { return HostRepaintEditor(this); }
TavrinCanvas* COrvel::Canvas() { return EditorCanvas(this); }

// Translates the wanted bits one by one into the format's own, so the runtime needs no VST
// constants: WantTempo with WantBarStart becomes kVstTempoValid | kVstBarsValid. When the host
// gives no time, the answer is false and time keeps its old contents.
bool COrvel::AskTime(std::int32_t wanted, HostTime& time) {
    Int32 filter = 0;
    filter |= (wanted & WantTempo) != 0 ? vst2::kVstTempoValid : 0;
    filter |= (wanted & WantPlaying) != 0 ? vst2::kVstTransportPlaying : 0;
    filter |= (wanted & WantRecording) != 0 ? vst2::kVstTransportRecording : 0;
    filter |= (wanted & WantPpqPosition) != 0 ? vst2::kVstPpqPosValid : 0;
    filter |= (wanted & WantBarStart) != 0 ? vst2::kVstBarsValid : 0;
    filter |= (wanted & WantTimeSignature) != 0 ? vst2::kVstTimeSigValid : 0;
    const vst2::VstTimeInfo* info = getTimeInfo(filter);
    if (info == nullptr) {
        return false;
    }
    time.Tempo = info->tempo;
    time.PpqPosition = info->ppqPos;
    time.BarStartPosition = info->barStartPos;
    time.TimeSigNumerator = static_cast<double>(info->timeSigNumerator);
    time.TimeSigDenominator = static_cast<double>(info->timeSigDenominator);
    time.Playing = (info->flags & vst2::kVstTransportPlaying) != 0;
    time.Recording = (info->flags & vst2::kVstTransportRecording) != 0;
    return true;
}

// Unlike the input calls below, this takes no lock: the caller must hold RuntimeMutex() around it.
void COrvel::DrawLocked(double width, double height) {
    if (entries.OnDraw != nullptr) {
        entries.OnDraw(this, width, height);
    }
}

void COrvel::Idle() { forward(*this, entries.OnIdle); }
void COrvel::MouseDown(double x, double y, std::int32_t buttons) { forward(*this, entries.OnMouseDown, x, y, buttons); }
void COrvel::MouseUp(double x, double y) { forward(*this, entries.OnMouseUp, x, y); }
void COrvel::MouseMove(double x, double y) { forward(*this, entries.OnMouseMove, x, y); }
void COrvel::MouseWheel(double x, double y, double notches, std::int32_t buttons) {
    forward(*this, entries.OnMouseWheel, x, y, notches, buttons);
}
void COrvel::MouseExit() { forward(*this, entries.OnMouseExit); }

// TakeEditNotices returns the notices by value and drops its guard before delivery starts, so a
// host that responds from another thread is not blocked by that guard.
void COrvel::SendEditNotices() { DeliverEditNotices(TakeEditNotices(false), *this); }
void COrvel::EndEdits() { DeliverEditNotices(TakeEditNotices(true), *this); }

bool COrvel::RequestResize(std::int32_t width, std::int32_t height) { return sizeWindow(width, height); }

bool COrvel::ControlAt(double x, double y) {
    if (runtime == nullptr) return false;
    std::lock_guard lock(runtimeMutex);
    return runtime->ControlAt(x, y);
}

void COrvel::ResetAllToDefaults() {
    if (runtime == nullptr) return;
    {
        std::lock_guard lock(runtimeMutex);
        ResetSlidersToDefaults(*runtime);
    }
    // Each change reaches the host as its own gesture, with no lock held.
    SendEditNotices();
}

vst2::IntPtr COrvel::vendorSpecific(Int32 index, vst2::IntPtr value, void*, float opt) {
    // Four-character codes as the hosts that send this request spell them.
    constexpr Int32 kPanelScaleIndex = ('P' << 24) | ('r' << 16) | ('e' << 8) | 'S';
    // Each letter fills one byte, first letter highest: 'AeCs' is 0x41654373, and the index 'PreS'
    // above is 0x50726553. Both must match before opt is read as a scale.
    constexpr vst2::IntPtr kPanelScaleValue = ('A' << 24) | ('e' << 16) | ('C' << 8) | 's';
    if (index != kPanelScaleIndex || value != kPanelScaleValue) return 0;
    return HostSetEditorScale(this, opt) ? 1 : 0;
}

std::vector<EditNotice> COrvel::TakeEditNotices(bool endOpenEdits) {
    if (runtime == nullptr) return {};
    std::lock_guard lock(runtimeMutex);
    // Must come before Take, under the same lock, so that what the release adds goes out in this
    // batch and not the next.
    if (endOpenEdits) runtime->Gestures.ReleaseAll();
    return runtime->Gestures.Take();
}

void COrvel::KeyDown(std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey) {
    forward(*this, entries.OnKeyDown, character, modifier, virtualKey);
}

void COrvel::KeyUp(std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey) {
    forward(*this, entries.OnKeyUp, character, modifier, virtualKey);
}

COrvel* CreateAdapter(TTavrin* runtime, const EffectEntries& entries, vst2::HostCallback audioMaster,
                      std::int32_t numPrograms, std::int32_t numParams) {
    // Asked before there is an effect to name, hence the null first argument. The null test must
    // stay on the left, as it keeps an absent callback from being called.
    const bool hostAnswers =
        audioMaster != nullptr && audioMaster(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) != 0;
    if (!hostAnswers) {
        // Ownership passed in with the call, so after a null answer the caller must not use or
        // delete the runtime.
        delete runtime;
        return nullptr;
    }
    auto* adapter = new COrvel(runtime, entries, audioMaster, numPrograms, numParams);
    // The adapter is the runtime's host for its audio and for its panel.
    runtime->HostAdapter = adapter;
    // Both links are plain pointers to the same object, seen through its two host interfaces. The
    // runtime must not be null here.
    runtime->PanelAdapter = adapter;
    return adapter;
}
