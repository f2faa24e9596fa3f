// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/CBitmap.h"

#include "platform/kit/EmbeddedResources.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// Decoded embedded pictures by resource id and density; a null entry
// remembers a failure. They live as long as the process, like the resources
// themselves.
class DecodedResources {
public:
    std::shared_ptr<const CPlatformBitmap> find(int resourceId, int density) {
        std::lock_guard lock(mutex);
        const std::pair key{resourceId, density};
        auto found = decoded.find(key);
        if (found != decoded.end()) return found->second;
        std::shared_ptr<const CPlatformBitmap> pixels = decode(resourceId, density);
        decoded.emplace(key, pixels);
        return pixels;
    }

private:
    static std::shared_ptr<const CPlatformBitmap> decode(int resourceId, int density) {
        const void* data = nullptr;
        std::size_t size = 0;
        if (!LoadEmbeddedResource(resourceId, &data, &size, density) || !data || size == 0) return nullptr;
        return DecodePlatformBitmap(data, size);
    }

    std::mutex mutex;
    std::map<std::pair<int, int>, std::shared_ptr<const CPlatformBitmap>> decoded;
};

// A denser version is usable only when it has exactly density times the size.
bool fitsDensity(const CPlatformBitmap* denser, const CPlatformBitmap& base, int density) {
    return denser && denser->width() == base.width() * density && denser->height() == base.height() * density;
}

DecodedResources& decodedResources() {
    static DecodedResources* resources = new DecodedResources;  // never destroyed: no exit-order hazards
    return *resources;
}

}  // namespace

CBitmap::CBitmap(std::shared_ptr<const CPlatformBitmap> platformBitmap, int resourceId)
    : platformBitmap(std::move(platformBitmap)), resourceId(resourceId) {}

int CBitmap::densityFor(double deviceScale) {
    for (int density = 1; density < kLargestEmbeddedDensity; ++density) {
        if (deviceScale <= density) return density;
    }
    return kLargestEmbeddedDensity;
}

const CPlatformBitmap& CBitmap::getPlatformBitmap(double deviceScale, int& density) const {
    density = 1;
    const int wanted = densityFor(deviceScale);
    if (resourceId < 0 || wanted == 1) return *platformBitmap;
    // Never the 1x pixels enlarged while a denser version exists: the next
    // denser one that decodes, shrunk by the draw context where it must be.
    for (int candidate = wanted; candidate <= kLargestEmbeddedDensity; ++candidate) {
        const std::shared_ptr<const CPlatformBitmap> denser = decodedResources().find(resourceId, candidate);
        if (fitsDensity(denser.get(), *platformBitmap, candidate)) {
            density = candidate;
            return *denser;  // kept alive by the process-long table
        }
    }
    return *platformBitmap;
}

CBitmap* CBitmap::fromPlatformBitmap(std::unique_ptr<CPlatformBitmap> platformBitmap) {
    if (!platformBitmap || platformBitmap->width() <= 0 || platformBitmap->height() <= 0) {
        return nullptr;
    }
    return new CBitmap(std::move(platformBitmap), -1);
}

CBitmap* CBitmap::fromResource(int resourceId) {
    std::shared_ptr<const CPlatformBitmap> pixels = decodedResources().find(resourceId, 1);
    if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) return nullptr;
    return new CBitmap(std::move(pixels), resourceId);
}

void CBitmap::preloadResources(double deviceScale) {
    const void* data = nullptr;
    std::size_t size = 0;
    const int density = densityFor(deviceScale);
    // Embedded pictures are numbered from 0 without gaps.
    for (int resourceId = 0; LoadEmbeddedResource(resourceId, &data, &size); ++resourceId) {
        decodedResources().find(resourceId, 1);
        if (density > 1) decodedResources().find(resourceId, density);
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
