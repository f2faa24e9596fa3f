// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/EffectEntries.h"

#include "host/COrvel.h"
#include "host/EntryFunctions.h"

// Finds the runtime object behind an adapter and builds the table of functions that the adapter
// calls. RuntimeOf is the common first step of the entry functions: it turns a missing adapter
// into a null runtime, so they test one pointer only. MakeEffectEntries returns the table by
// value, and it holds plain function pointers with no instance state; the instance arrives as the
// adapter argument of each call.
TTavrin* RuntimeOf(COrvel* adapter) { return adapter != nullptr ? adapter->Runtime() : nullptr; }

EffectEntries MakeEffectEntries() {
    // The empty braces set every pointer to null, and callers rely on that to recognise an absent
    // entry.
    EffectEntries entries{};
    entries.OnCreate = OnCreate;
    entries.OnDestroy = OnDestroy;
    entries.OnOpen = OnOpen;
    entries.OnSuspend = OnSuspend;
    entries.OnResume = OnResume;
    entries.OnIdle = OnIdle;
    entries.OnClose = OnClose;
    entries.OnDraw = OnDraw;
    entries.OnMouseDown = OnMouseDown;
    entries.OnMouseUp = OnMouseUp;
    entries.OnMouseMove = OnMouseMove;
    // Key presses reach nothing: OnKeyDown and OnKeyUp stay absent.
    entries.OnGetVendorVersion = OnGetVendorVersion;
    entries.OnGetVendorString = OnGetVendorString;
    entries.OnGetProductString = OnGetProductString;
    entries.OnGetEffectName = OnGetEffectName;
    entries.OnGetProgramName = OnGetProgramName;
    entries.OnSetProgramName = OnSetProgramName;
    entries.OnGetProgramNameIndexed = OnGetProgramNameIndexed;
    entries.OnGetParameter = OnGetParameter;
    entries.OnSetParameter = OnSetParameter;
    entries.OnGetParameterName = OnGetParameterName;
    entries.OnGetParameterLabel = OnGetParameterLabel;
    entries.OnGetParameterDisplay = OnGetParameterDisplay;
    entries.OnProcessReplacing = OnProcessReplacing;
    entries.OnProcessDoubleReplacing = OnProcessDoubleReplacing;
    entries.OnGetChunk = OnGetChunk;
    entries.OnSetChunk = OnSetChunk;
    entries.OnMouseWheel = OnMouseWheel;
    entries.OnMouseExit = OnMouseExit;
    return entries;
}
