// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap primitives: a handle holds at most one reference to a kit bitmap.
// A null handle makes every primitive do nothing and answer 0 or false.
#pragma once

#include "runtime/TavrinCanvas.h"

#include <cstdint>
#include <string>

class CBitmap;
class PaintSurface;

struct BitmapHandle {
    CBitmap* bitmap = nullptr;
};

BitmapHandle* BitmapNew();
// Releases the bitmap held, if any, and frees the handle.
bool BitmapFree(BitmapHandle* handle);
// A new empty handle in the form the runtime's image slots keep it.
BitmapHandlePtr MakeBitmapHandle();

// Each load first releases what the handle held; on failure it stays empty.
bool BitmapLoadResource(BitmapHandle* handle, std::int32_t id);
// Resources are named by their integer id written as "#<id>" (for example
// "#1"); the library carries no resources under other names.
bool BitmapLoadResourceName(BitmapHandle* handle, const std::string& name);
bool BitmapLoadFile(BitmapHandle* handle, const std::string& path);

// Whole pixels; 0 when the handle holds no bitmap.
double BitmapWidth(BitmapHandle* handle);
double BitmapHeight(BitmapHandle* handle);

// Draws the part of the bitmap starting at (sourceX, sourceY) with the size
// of the destination into the surface's draw context; the destination's left
// and top are taken as whole pixels. False, drawing nothing, when surface,
// draw context or bitmap are missing.
bool BitmapDraw(BitmapHandle* handle, PaintSurface* surface, double left, double top, double right, double bottom,
                double sourceX, double sourceY);
// As BitmapDraw with the bitmap's alpha scaled by alpha / 255.
bool BitmapDrawAlpha(BitmapHandle* handle, PaintSurface* surface, double left, double top, double right, double bottom,
                     double sourceX, double sourceY, std::uint8_t alpha);
// The transparent colour is only stored, so this draws as BitmapDraw.
bool BitmapDrawTransparent(BitmapHandle* handle, PaintSurface* surface, double left, double top, double right,
                           double bottom, double sourceX, double sourceY);

// Stored with the bitmap for callers that ask; no drawing consults them.
bool BitmapGetTransparentColor(BitmapHandle* handle, std::int32_t& red, std::int32_t& green, std::int32_t& blue,
                               std::int32_t& alpha);
bool BitmapSetTransparentColor(BitmapHandle* handle, std::int32_t red, std::int32_t green, std::int32_t blue,
                               std::int32_t alpha);
bool BitmapGetNoAlpha(BitmapHandle* handle, std::uint8_t& flag);
bool BitmapSetNoAlpha(BitmapHandle* handle, std::uint8_t flag);
