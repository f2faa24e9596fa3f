// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded pixels behind a CBitmap, as the platform's renderer keeps them
// (a cairo image surface on Linux, a GDI+ bitmap on Windows). Each backend
// derives its own kind and its draw contexts know how to draw it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CPlatformBitmap {
public:
    virtual ~CPlatformBitmap() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// Decoders of the platform; each answers null when nothing could be decoded.
std::unique_ptr<CPlatformBitmap> DecodePlatformBitmap(const void* data, std::size_t size);
std::unique_ptr<CPlatformBitmap> LoadPlatformBitmapFile(const std::string& utf8Path);
// Pixels as 32-bit words 0xAARRGGBB, not premultiplied, row after row.
std::unique_ptr<CPlatformBitmap> CreatePlatformBitmap(int width, int height, const std::uint32_t* argbPixels);
