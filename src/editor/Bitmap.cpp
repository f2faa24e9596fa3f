// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Bitmap.h"

#include "editor/PaintArguments.h"
#include "platform/kit/CBitmap.h"

#include <charconv>

namespace {

// Gives back the handle's one reference. Clearing the pointer afterwards makes a second call do
// nothing, and leaves the handle empty if the load that follows fails.
void ReleaseBitmap(BitmapHandle& handle) {
    if (handle.bitmap) {
        handle.bitmap->forget();
        handle.bitmap = nullptr;
    }
}

// Takes over the reference a kit factory returns (the factories answer null
// rather than an empty picture); false for none.
bool Hold(BitmapHandle& handle, CBitmap* bitmap) {
    // Overwrites the pointer without releasing what was there, so each caller runs ReleaseBitmap
    // first; otherwise the old reference would leak.
    handle.bitmap = bitmap;
    return bitmap != nullptr;
}

// The deleter that MakeBitmapHandle gives its pointer; it drops BitmapFree's result, which a
// deleter has no use for.
void ReleaseHandle(BitmapHandle* handle) { BitmapFree(handle); }

bool DrawPart(BitmapHandle* handle, PaintSurface* surface, const CRect& destination, const CPoint& source,
              std::uint8_t alpha) {
    // Looked up at each draw, because the view lends the surface a context for one pass only.
    CDrawContext* context = ActiveDrawContext(surface);
    if (!context || !handle || !handle->bitmap) return false;
    context->drawBitmap(*handle->bitmap, destination, source, alpha);
    return true;
}

}  // namespace

BitmapHandle* BitmapNew() { return new BitmapHandle; }

bool BitmapFree(BitmapHandle* handle) {
    if (!handle) return false;
    // The bitmap's reference must go before the handle, since BitmapHandle has no destructor that
    // would give it back.
    ReleaseBitmap(*handle);
    delete handle;
    return true;
}

BitmapHandlePtr MakeBitmapHandle() { return BitmapHandlePtr(BitmapNew(), ReleaseHandle); }

bool BitmapLoadResource(BitmapHandle* handle, std::int32_t id) {
    if (!handle) return false;
    ReleaseBitmap(*handle);
    return Hold(*handle, CBitmap::fromResource(id));
}

bool BitmapLoadResourceName(BitmapHandle* handle, const std::string& name) {
    if (!handle) return false;
    // Released before the name is examined, so a malformed name also leaves the handle empty
    // rather than showing the old picture.
    ReleaseBitmap(*handle);
    // Needs the mark and at least one character after it, so "#" alone is refused.
    if (name.size() < 2 || name.front() != '#') return false;
    std::int32_t id = 0;
    const char* digitsEnd = name.data() + name.size();
    const auto [end, error] = std::from_chars(name.data() + 1, digitsEnd, id);
    // The number must fill the rest of the name: "#12" gives 12, while "#12a" stops at the letter
    // and fails. A number too large for 32 bits sets the error, and "#-3" parses as -3.
    if (error != std::errc() || end != digitsEnd) return false;
    return Hold(*handle, CBitmap::fromResource(id));
}

bool BitmapLoadFile(BitmapHandle* handle, const std::string& path) {
    if (!handle) return false;
    ReleaseBitmap(*handle);
    return Hold(*handle, CBitmap::fromFile(path));
}

double BitmapWidth(BitmapHandle* handle) {
    if (!handle || !handle->bitmap) return 0.0;
    return handle->bitmap->getWidth();
}

double BitmapHeight(BitmapHandle* handle) {
    if (!handle || !handle->bitmap) return 0.0;
    return handle->bitmap->getHeight();
}

bool BitmapDraw(BitmapHandle* handle, PaintSurface* surface, double left, double top, double right, double bottom,
                double sourceX, double sourceY) {
    // An alpha of 255 is the full 255 / 255, so the bitmap keeps its own alpha unchanged.
    return DrawPart(handle, surface, CRect(left, top, right, bottom), CPoint(sourceX, sourceY), 255);
}

bool BitmapDrawAlpha(BitmapHandle* handle, PaintSurface* surface, double left, double top, double right, double bottom,
                     double sourceX, double sourceY, std::uint8_t alpha) {
    return DrawPart(handle, surface, CRect(left, top, right, bottom), CPoint(sourceX, sourceY), alpha);
}

bool BitmapDrawTransparent(BitmapHandle* handle, PaintSurface* surface, double left, double top, double right,
                           double bottom, double sourceX, double sourceY) {
    return BitmapDraw(handle, surface, left, top, right, bottom, sourceX, sourceY);
}

bool BitmapGetTransparentColor(BitmapHandle* handle, std::int32_t& red, std::int32_t& green, std::int32_t& blue,
                               std::int32_t& alpha) {
    // On failure the four outputs keep the values the caller put in them; the same holds for the
    // flag in BitmapGetNoAlpha.
    if (!handle || !handle->bitmap) return false;
    const CColor& color = handle->bitmap->getTransparentColor();
    red = color.red;
    green = color.green;
    blue = color.blue;
    alpha = color.alpha;
    return true;
}

bool BitmapSetTransparentColor(BitmapHandle* handle, std::int32_t red, std::int32_t green, std::int32_t blue,
                               std::int32_t alpha) {
    if (!handle || !handle->bitmap) return false;
    // Components are cut to their low eight bits here, so 256 is stored as 0 and -1 as 255.
    handle->bitmap->setTransparentColor(ColorFromComponents(red, green, blue, alpha));
    return true;
}

bool BitmapGetNoAlpha(BitmapHandle* handle, std::uint8_t& flag) {
    if (!handle || !handle->bitmap) return false;
    flag = handle->bitmap->getNoAlpha() ? 1 : 0;
    return true;
}

bool BitmapSetNoAlpha(BitmapHandle* handle, std::uint8_t flag) {
    if (!handle || !handle->bitmap) return false;
    // Any non-zero flag counts as set, so 1 and 200 mean the same.
    handle->bitmap->setNoAlpha(flag != 0);
    return true;
}
