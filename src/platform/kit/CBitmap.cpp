#include "platform/kit/CBitmap.h"

#include "platform/kit/EmbeddedResources.h"

CBitmap::CBitmap(std::unique_ptr<CPlatformBitmap> platformBitmap)
    : platformBitmap(std::move(platformBitmap)) {}

CBitmap* CBitmap::fromPlatformBitmap(std::unique_ptr<CPlatformBitmap> platformBitmap) {
    if (!platformBitmap || platformBitmap->width() <= 0 || platformBitmap->height() <= 0) {
        return nullptr;
    }
    return new CBitmap(std::move(platformBitmap));
}

CBitmap* CBitmap::fromResource(int resourceId) {
    const void* data = nullptr;
    std::size_t size = 0;
    if (!LoadEmbeddedResource(resourceId, &data, &size)) return nullptr;
    return fromEncodedBytes(data, size);
}

CBitmap* CBitmap::fromEncodedBytes(const void* data, std::size_t size) {
    if (!data || size == 0) return nullptr;
    return fromPlatformBitmap(DecodePlatformBitmap(data, size));
}

CBitmap* CBitmap::fromFile(const std::string& utf8Path) {
    return fromPlatformBitmap(LoadPlatformBitmapFile(utf8Path));
}

CBitmap* CBitmap::fromPixels(int width, int height, const std::uint32_t* argbPixels) {
    if (width <= 0 || height <= 0 || !argbPixels) return nullptr;
    return fromPlatformBitmap(CreatePlatformBitmap(width, height, argbPixels));
}
