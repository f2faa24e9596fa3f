// SPDX-License-Identifier: GPL-3.0-or-later
// The GDI+ form of a decoded picture: a 32-bit premultiplied ARGB bitmap of
// our own (never one that still reads from a stream or a file).
#pragma once

#include "platform/kit/CPlatformBitmap.h"
#include "platform/kit/win32/GdiplusSession.h"

class CGdiplusBitmap : public CPlatformBitmap {
public:
    // Takes over bitmap.
    CGdiplusBitmap(std::shared_ptr<GdiplusSession> session, gdip::GpBitmap* bitmap);
    ~CGdiplusBitmap() override;
    CGdiplusBitmap(const CGdiplusBitmap&) = delete;
    CGdiplusBitmap& operator=(const CGdiplusBitmap&) = delete;

    int width() const override { return pixelWidth; }
    int height() const override { return pixelHeight; }
    gdip::GpBitmap* get() const { return bitmap; }

private:
    std::shared_ptr<GdiplusSession> session;
    gdip::GpBitmap* bitmap;
    int pixelWidth = 0;
    int pixelHeight = 0;
};
