// SPDX-License-Identifier: GPL-3.0-or-later
// The entry functions of this plug-in, grouped by the files that define them.
// MakeEffectEntries puts them into the table; tests may call them directly.
#pragma once

#include <cstdint>

class COrvel;
class TTavrin;

// The runtime object behind an adapter; null without adapter or runtime.
TTavrin* RuntimeOf(COrvel* adapter);

// Life of the instance (InstanceEntries.cpp).
void OnCreate(COrvel* adapter);
void OnDestroy(COrvel* adapter);
void OnOpen(COrvel* adapter);
void OnSuspend(COrvel* adapter);
void OnResume(COrvel* adapter);
void OnClose(COrvel* adapter);

// Editor view and idle tick (EditorEntries.cpp).
void OnIdle(COrvel* adapter);
void OnDraw(COrvel* adapter, double width, double height);
void OnMouseDown(COrvel* adapter, double x, double y, std::int32_t buttons);
void OnMouseUp(COrvel* adapter, double x, double y);
void OnMouseMove(COrvel* adapter, double x, double y);
void OnMouseWheel(COrvel* adapter, double x, double y, double notches, std::int32_t buttons);
void OnMouseExit(COrvel* adapter);

// Names and versions (DescriptionEntries.cpp).
std::int32_t OnGetVendorVersion(COrvel* adapter);
std::int32_t OnGetVendorString(COrvel* adapter, char* text);
std::int32_t OnGetProductString(COrvel* adapter, char* text);
std::int32_t OnGetEffectName(COrvel* adapter, char* text);
std::int32_t OnGetProgramName(COrvel* adapter, char* text);
void OnSetProgramName(COrvel* adapter, const char* text);
std::int32_t OnGetProgramNameIndexed(COrvel* adapter, std::int32_t category, std::int32_t index, char* text);

// Parameters (ParameterEntries.cpp).
double OnGetParameter(COrvel* adapter, std::int32_t index);
void OnSetParameter(COrvel* adapter, std::int32_t index, double value);
void OnGetParameterName(COrvel* adapter, std::int32_t index, char* text);
void OnGetParameterLabel(COrvel* adapter, std::int32_t index, char* text);
void OnGetParameterDisplay(COrvel* adapter, std::int32_t index, char* text);

// Audio blocks (AudioBridge.cpp).
void OnProcessReplacing(COrvel* adapter, float** inputs, float** outputs, std::int32_t frames);
void OnProcessDoubleReplacing(COrvel* adapter, double** inputs, double** outputs, std::int32_t frames);

// State chunk (ChunkEntries.cpp).
std::int32_t OnGetChunk(COrvel* adapter, void** data, bool isPreset);
std::int32_t OnSetChunk(COrvel* adapter, void* data, std::int32_t byteSize, bool isPreset);
