// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's drawing state of one instance, and the canvas the runtime draws
// on: the draw context the view lends for the pass in progress and the font
// descriptions made so far. It lives as long as the editor, which lives as
// long as the instance.
#pragma once

#include "runtime/TavrinCanvas.h"

#include <vector>

class CDrawContext;
class CFontDesc;

class PaintSurface final : public TavrinCanvas {
public:
    PaintSurface() = default;
    // Drops the reference each cached font description holds.
    ~PaintSurface();
    PaintSurface(const PaintSurface&) = delete;
    PaintSurface& operator=(const PaintSurface&) = delete;

    // Set by the editor's view only while the drawing section runs.
    CDrawContext* DrawContext = nullptr;
    // Each element holds one reference.
    std::vector<CFontDesc*> FontCache;

    bool SetFontColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) override;
    bool SetFillColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) override;
    bool SetMode(std::int32_t mode) override;
    bool Rect(double left, double top, double right, double bottom, std::int32_t style) override;
    bool String(const std::string& text, double left, double top, double right, double bottom, std::uint8_t opaque,
                std::int32_t alignment) override;
    double StringWidth(const std::string& text) override;
    bool SelectFont(const std::string& family, std::int32_t size, std::int32_t style) override;

    BitmapHandlePtr NewImage() override;
    bool LoadImageResource(BitmapHandle* image, std::int32_t id) override;
    bool LoadImageFile(BitmapHandle* image, const std::string& path) override;
    double ImageWidth(BitmapHandle* image) override;
    double ImageHeight(BitmapHandle* image) override;
    bool DrawImage(BitmapHandle* image, double left, double top, double right, double bottom, double sourceX,
                   double sourceY) override;
};
