// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime object: the whole layer chain plus the remaining section slots.
// The effect derives from TTavrin and overrides the slots it defines.
#pragma once

#include <cstdint>

#include "runtime/DebugLog.h"
#include "runtime/EditGestures.h"
#include "runtime/ModulePaths.h"
#include "runtime/PathText.h"
#include "runtime/ScriptMath.h"
#include "runtime/TavrinMouse.h"

class TTavrin : public CTavrinMouse {
public:
    // Clock reading (milliseconds) at the last redraw request.
    std::int32_t IdleTicks = 0;
    // DoInitOnce calls so far; never decreases.
    std::int32_t InitCount = 0;
    // Panel edits waiting to be reported to the host.
    EditGestures Gestures;

    TTavrin();

    void DoBlock() override {}

    virtual ~TTavrin();
    // Empties memory and the string table and restarts the idle clock.
    virtual void DoReset();
    virtual void DoClose() {}
    virtual void DoSuspend() {}
    // DoInit, then DoSlider.
    virtual void DoResume();
    virtual void DoInit() {}
    // DoInit on the first call of the instance's life only.
    virtual void DoInitOnce();
    virtual void DoGfx() {}
    // Whether the drawing section has a control at (x, y) in panel pixels,
    // whose presses are its own; the editor's menu opens on the rest of the
    // panel. A section that says nothing may use every press.
    virtual bool ControlAt(double /*x*/, double /*y*/) const { return true; }
    // Asks the editor for a redraw when one is pending or more than
    // 1000 / GfxRate ms passed.
    virtual void DoIdle();
    virtual void DoSerialize() {}
    // Restores state from a chunk: the marker -1000.0 followed by the values
    // the serialize section reads. Returns byteCount, or 0 when the chunk is
    // refused with nothing changed (null data with bytes, 2^31 bytes or more,
    // no marker, or a value that is not finite; see ChunkCheck.h).
    virtual std::int32_t SetChunk(const void* data, std::uint32_t byteCount, bool isPreset);
    // Produces the state chunk; returns its byte count, 0 when the serialize
    // section wrote nothing (data is then left untouched). The bytes belong to
    // handle 0 and stay valid until its next use.
    virtual std::int32_t GetChunk(void** data, bool isPreset);

    TTavrin(const TTavrin&) = delete;
    TTavrin& operator=(const TTavrin&) = delete;

private:
    void ClearRuntimeState();
};

// The marker value every state chunk begins with.
inline constexpr float ChunkMarker = -1000.0f;
