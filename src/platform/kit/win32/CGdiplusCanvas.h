// SPDX-License-Identifier: GPL-3.0-or-later
// A frame's back buffer: a 32-bit premultiplied DIB section that GDI+ draws
// the views into and GDI copies to the window, or that callers read back.
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/CRect.h"
#include "platform/kit/win32/GdiplusSession.h"

#include <string>

class CFrame;

class CGdiplusCanvas {
public:
    CGdiplusCanvas(int width, int height);
    ~CGdiplusCanvas();
    CGdiplusCanvas(const CGdiplusCanvas&) = delete;
    CGdiplusCanvas& operator=(const CGdiplusCanvas&) = delete;

    // False when the buffer could not be made; nothing else then works.
    bool isValid() const { return bitmap != nullptr; }

    // Draws the frame's views inside an area in device pixels, at the
    // frame's scale.
    void paint(CFrame& owner, const CRect& deviceArea);
    // A new, empty buffer of that size; false (keeping the old one) when it
    // cannot be made.
    bool resize(int newWidth, int newHeight);
    // Copies the part of the buffer inside area to the same place of dc.
    void copyTo(HDC dc, const RECT& area) const;

    bool readPixel(int x, int y, CColor& color) const;
    bool writePng(const std::string& utf8Path) const;

private:
    // Makes section and bitmap of the size; false, with neither, on failure.
    bool create(int newWidth, int newHeight, HBITMAP& newSection, gdip::GpBitmap*& newBitmap) const;

    std::shared_ptr<GdiplusSession> session;
    int width;
    int height;
    HBITMAP section = nullptr;
    gdip::GpBitmap* bitmap = nullptr;
};
