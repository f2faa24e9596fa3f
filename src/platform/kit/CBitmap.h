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
    // Decodes every embedded picture ahead of its first use, so that a caller
    // can pay for decoding where it holds no lock that others wait for.
    static void preloadResources();
    static CBitmap* fromEncodedBytes(const void* data, std::size_t size);
    static CBitmap* fromFile(const std::string& utf8Path);
    static CBitmap* fromPixels(int width, int height, const std::uint32_t* argbPixels);
    static CBitmap* fromPlatformBitmap(std::unique_ptr<CPlatformBitmap> platformBitmap);

    int getWidth() const { return platformBitmap->width(); }
    int getHeight() const { return platformBitmap->height(); }
    const CPlatformBitmap& getPlatformBitmap() const { return *platformBitmap; }

    // Kept for callers that ask; no drawing consults them.
    const CColor& getTransparentColor() const { return transparentColor; }
    void setTransparentColor(const CColor& color) { transparentColor = color; }
    bool getNoAlpha() const { return noAlpha; }
    void setNoAlpha(bool flag) { noAlpha = flag; }

protected:
    ~CBitmap() override = default;

private:
    explicit CBitmap(std::shared_ptr<const CPlatformBitmap> platformBitmap);

    std::shared_ptr<const CPlatformBitmap> platformBitmap;
    CColor transparentColor{255, 255, 255, 0};
    bool noAlpha = true;
};
