// SPDX-License-Identifier: GPL-3.0-or-later
// The table of entry functions through which the adapter and the editor
// reach the runtime object. Every entry takes the adapter first and may be
// absent (null): callers check before calling and fall back to 0 / nothing.
#pragma once

#include <cstdint>

class COrvel;

struct EffectEntries {
    void (*OnCreate)(COrvel* adapter);
    void (*OnDestroy)(COrvel* adapter);
    void (*OnOpen)(COrvel* adapter);
    void (*OnSuspend)(COrvel* adapter);
    void (*OnResume)(COrvel* adapter);
    void (*OnIdle)(COrvel* adapter);
    void (*OnClose)(COrvel* adapter);
    void (*OnDraw)(COrvel* adapter, double width, double height);
    void (*OnMouseDown)(COrvel* adapter, double x, double y, std::int32_t buttons);
    void (*OnMouseUp)(COrvel* adapter, double x, double y);
    void (*OnMouseMove)(COrvel* adapter, double x, double y);
    void (*OnKeyDown)(COrvel* adapter, std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey);
    void (*OnKeyUp)(COrvel* adapter, std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey);
    std::int32_t (*OnGetVendorVersion)(COrvel* adapter);
    std::int32_t (*OnGetVendorString)(COrvel* adapter, char* text);
    std::int32_t (*OnGetProductString)(COrvel* adapter, char* text);
    std::int32_t (*OnGetEffectName)(COrvel* adapter, char* text);
    std::int32_t (*OnGetProgramName)(COrvel* adapter, char* text);
    void (*OnSetProgramName)(COrvel* adapter, const char* text);
    std::int32_t (*OnGetProgramNameIndexed)(COrvel* adapter, std::int32_t category, std::int32_t index, char* text);
    double (*OnGetParameter)(COrvel* adapter, std::int32_t index);
    void (*OnSetParameter)(COrvel* adapter, std::int32_t index, double value);
    void (*OnGetParameterName)(COrvel* adapter, std::int32_t index, char* text);
    void (*OnGetParameterLabel)(COrvel* adapter, std::int32_t index, char* text);
    void (*OnGetParameterDisplay)(COrvel* adapter, std::int32_t index, char* text);
    void (*OnProcessReplacing)(COrvel* adapter, float** inputs, float** outputs, std::int32_t frames);
    void (*OnProcessDoubleReplacing)(COrvel* adapter, double** inputs, double** outputs, std::int32_t frames);
    std::int32_t (*OnGetChunk)(COrvel* adapter, void** data, bool isPreset);
    std::int32_t (*OnSetChunk)(COrvel* adapter, void* data, std::int32_t byteSize, bool isPreset);
    // Wheel notches over the editor (positive away from the user) with the
    // kit's button flags, and the pointer leaving the editor.
    void (*OnMouseWheel)(COrvel* adapter, double x, double y, double notches, std::int32_t buttons);
    void (*OnMouseExit)(COrvel* adapter);
};

static_assert(sizeof(EffectEntries) == 31 * sizeof(void (*)()), "the table holds exactly 31 entries");

// The table of this plug-in: every entry present except the two key entries.
EffectEntries MakeEffectEntries();
