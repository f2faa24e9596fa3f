// SPDX-License-Identifier: GPL-3.0-or-later
// A reference-counted picture. Made from an embedded resource, from encoded
// bytes (PNG), from a file or from pixels; the factories answer null when
// the source cannot be decoded into a picture of at least one pixel.
#pragma once

#include "platform/kit/CColor.h"
#include "platform/kit/CPlatformBitmap.h"
#include "platform/kit/CReferenceCounter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CBitmap : public CReferenceCounter {
public:
    // Embedded pictures are decoded once per process and their pixels shared
    // by every bitmap made from them.
    static CBitmap* fromResource(int resourceId);
    // Decodes every embedded picture ahead of its first use (with the version
    // a panel at deviceScale draws from), so that a caller can pay for
    // decoding where it holds no lock that others wait for.
    static void preloadResources(double deviceScale = 1.0);
    static CBitmap* fromEncodedBytes(const void* data, std::size_t size);
    static CBitmap* fromFile(const std::string& utf8Path);
    static CBitmap* fromPixels(int width, int height, const std::uint32_t* argbPixels);
    static CBitmap* fromPlatformBitmap(std::unique_ptr<CPlatformBitmap> platformBitmap);

    // In panel pixels: the size of the picture at density 1.
    int getWidth() const { return platformBitmap->width(); }
    int getHeight() const { return platformBitmap->height(); }
    const CPlatformBitmap& getPlatformBitmap() const { return *platformBitmap; }
    // The pixels to draw with at deviceScale device pixels per panel pixel,
    // and their density (pixels per panel pixel): for an embedded picture the
    // version of the smallest density at or above the scale that the library
    // carries (decoded on first use), otherwise the picture's own pixels.
    const CPlatformBitmap& getPlatformBitmap(double deviceScale, int& density) const;
    // The density of embedded picture a scale draws from.
    static int densityFor(double deviceScale);

    // Kept for callers that ask; no drawing consults them.
    const CColor& getTransparentColor() const { return transparentColor; }
    void setTransparentColor(const CColor& color) { transparentColor = color; }
    bool getNoAlpha() const { return noAlpha; }
    void setNoAlpha(bool flag) { noAlpha = flag; }

protected:
    ~CBitmap() override = default;

private:
    CBitmap(std::shared_ptr<const CPlatformBitmap> platformBitmap, int resourceId);

    std::shared_ptr<const CPlatformBitmap> platformBitmap;
    int resourceId;  // -1 when not made from an embedded picture
    CColor transparentColor{255, 255, 255, 0};
    bool noAlpha = true;
};
