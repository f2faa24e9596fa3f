#include "runtime/Tavrin.h"

#include <cstring>

#include "platform/os/ProcessClock.h"
#include "runtime/ChunkCheck.h"

TTavrin::TTavrin() {
    // The same clearing as DoReset, without reaching a derived override.
    ClearRuntimeState();
}

TTavrin::~TTavrin() = default;

void TTavrin::ClearRuntimeState() {
    ReleaseMemory();
    ClearStrings();
    IdleTicks = 0;
    // A reset ends any drag on the panel, and with it the host's gesture.
    Gestures.ReleaseAll();
}

void TTavrin::DoReset() { ClearRuntimeState(); }

void TTavrin::DoResume() {
    DoInit();
    DoSlider();
}

void TTavrin::DoInitOnce() {
    if (InitCount == 0) DoInit();
    // Saturates rather than wrapping back to 0, which would rerun DoInit.
    if (InitCount < INT32_MAX) ++InitCount;
}

void TTavrin::DoIdle() {
    if (RedrawPending) {
        RedrawPending = false;
        if (PanelAdapter != nullptr) PanelAdapter->RepaintEditor();
        IdleTicks = ProcessClockMs();
        return;
    }
    if (!(GfxRate > 0.0)) return;
    const std::int32_t elapsed = ClockDifference(ProcessClockMs(), IdleTicks);
    if (static_cast<double>(elapsed) > 1000.0 / GfxRate) {
        if (PanelAdapter != nullptr) PanelAdapter->RepaintEditor();
        IdleTicks = ProcessClockMs();
    }
}

std::int32_t TTavrin::GetChunk(void** data, bool /*isPreset*/) {
    CloseFileHandle(0);
    FileHandle& file = FileHandles[0];
    file.Mode = FileHandle::Writing;
    file.Data.assign(1, ChunkMarker);
    file.Position = 1;
    DoSerialize();
    if (file.Data.size() <= 1) return 0;
    if (data != nullptr) *data = file.Data.data();
    return static_cast<std::int32_t>(file.Data.size() * sizeof(float));
}

std::int32_t TTavrin::SetChunk(const void* data, std::uint32_t byteCount, bool /*isPreset*/) {
    // Counts that do not fit the signed result, and bytes promised at no
    // address, are refused before anything is read or changed.
    if (byteCount > static_cast<std::uint32_t>(INT32_MAX) || (data == nullptr && byteCount != 0)) return 0;
    // The whole chunk is checked before anything changes, so that a refused
    // one leaves no setting half restored.
    if (CheckChunk(data, byteCount).fault != ChunkFault::None) return 0;
    CloseFileHandle(0);
    FileHandle& file = FileHandles[0];
    file.Mode = FileHandle::Reading;
    file.Data.resize(byteCount / sizeof(float));
    std::memcpy(file.Data.data(), data, file.Data.size() * sizeof(float));
    // Past the marker.
    file.Position = 1;
    DoInitOnce();
    DoSerialize();
    HoldRestoredSliders();
    DoSlider();
    return static_cast<std::int32_t>(byteCount);
}
