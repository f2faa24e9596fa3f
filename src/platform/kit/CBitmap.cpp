#include "platform/kit/CBitmap.h"

#include "platform/kit/EmbeddedResources.h"

#include <map>
#include <mutex>

namespace {

// Decoded embedded pictures by resource id; a null entry remembers a failure.
// They live as long as the process, like the resources themselves.
class DecodedResources {
public:
    std::shared_ptr<const CPlatformBitmap> find(int resourceId) {
        std::lock_guard lock(mutex);
        auto found = decoded.find(resourceId);
        if (found != decoded.end()) return found->second;
        std::shared_ptr<const CPlatformBitmap> pixels = decode(resourceId);
        decoded.emplace(resourceId, pixels);
        return pixels;
    }

private:
    static std::shared_ptr<const CPlatformBitmap> decode(int resourceId) {
        const void* data = nullptr;
        std::size_t size = 0;
        if (!LoadEmbeddedResource(resourceId, &data, &size) || !data || size == 0) return nullptr;
        return DecodePlatformBitmap(data, size);
    }

    std::mutex mutex;
    std::map<int, std::shared_ptr<const CPlatformBitmap>> decoded;
};

DecodedResources& decodedResources() {
    static DecodedResources* resources = new DecodedResources;  // never destroyed: no exit-order hazards
    return *resources;
}

}  // namespace

CBitmap::CBitmap(std::shared_ptr<const CPlatformBitmap> platformBitmap) : platformBitmap(std::move(platformBitmap)) {}

CBitmap* CBitmap::fromPlatformBitmap(std::unique_ptr<CPlatformBitmap> platformBitmap) {
    if (!platformBitmap || platformBitmap->width() <= 0 || platformBitmap->height() <= 0) {
        return nullptr;
    }
    return new CBitmap(std::move(platformBitmap));
}

CBitmap* CBitmap::fromResource(int resourceId) {
    std::shared_ptr<const CPlatformBitmap> pixels = decodedResources().find(resourceId);
    if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) return nullptr;
    return new CBitmap(std::move(pixels));
}

void CBitmap::preloadResources() {
    const void* data = nullptr;
    std::size_t size = 0;
    // Embedded pictures are numbered from 0 without gaps.
    for (int resourceId = 0; LoadEmbeddedResource(resourceId, &data, &size); ++resourceId) {
        decodedResources().find(resourceId);
    }
}

CBitmap* CBitmap::fromEncodedBytes(const void* data, std::size_t size) {
    if (!data || size == 0) return nullptr;
    return fromPlatformBitmap(DecodePlatformBitmap(data, size));
}

CBitmap* CBitmap::fromFile(const std::string& utf8Path) { return fromPlatformBitmap(LoadPlatformBitmapFile(utf8Path)); }

CBitmap* CBitmap::fromPixels(int width, int height, const std::uint32_t* argbPixels) {
    if (width <= 0 || height <= 0 || !argbPixels) return nullptr;
    return fromPlatformBitmap(CreatePlatformBitmap(width, height, argbPixels));
}
