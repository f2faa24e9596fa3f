// SPDX-License-Identifier: GPL-3.0-or-later
// Where the drawing section draws: the primitives the runtime and the effect
// use, declared here and implemented by the editor over the kit. Outside a
// drawing pass every drawing call draws nothing and answers false (or 0);
// images load and measure at any time. Coordinates are pixels from the
// editor's top-left corner, rectangles left, top, right, bottom; colour
// components are integers of which the low eight bits count; texts are UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// An image as the editor holds it; the runtime only stores and releases it.
struct BitmapHandle;
using BitmapHandleRelease = void (*)(BitmapHandle*);
using BitmapHandlePtr = std::unique_ptr<BitmapHandle, BitmapHandleRelease>;

class TavrinCanvas {
public:
    virtual bool SetFontColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) = 0;
    virtual bool SetFillColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) = 0;
    // 3 draws lines and shapes antialiased, any other mode without.
    virtual bool SetMode(std::int32_t mode) = 0;
    // Style 0 outlined, 1 filled, 2 both; other values draw nothing.
    virtual bool Rect(double left, double top, double right, double bottom, std::int32_t style) = 0;
    // Text clipped to the rectangle, vertically centred; alignment 0 left,
    // 2 right, anything else centred.
    virtual bool String(const std::string& text, double left, double top, double right, double bottom,
                        std::uint8_t opaque, std::int32_t alignment) = 0;
    // Width in the current font; -1 without a usable font, 0 outside a pass.
    virtual double StringWidth(const std::string& text) = 0;
    virtual bool SelectFont(const std::string& family, std::int32_t size, std::int32_t style) = 0;

    // A new empty image; each load first drops what the handle held.
    virtual BitmapHandlePtr NewImage() = 0;
    virtual bool LoadImageResource(BitmapHandle* image, std::int32_t id) = 0;
    virtual bool LoadImageFile(BitmapHandle* image, const std::string& path) = 0;
    // Whole pixels; 0 for an empty handle.
    virtual double ImageWidth(BitmapHandle* image) = 0;
    virtual double ImageHeight(BitmapHandle* image) = 0;
    // Draws the part starting at (sourceX, sourceY) with the destination's size.
    virtual bool DrawImage(BitmapHandle* image, double left, double top, double right, double bottom, double sourceX,
                           double sourceY) = 0;

protected:
    ~TavrinCanvas() = default;
};
