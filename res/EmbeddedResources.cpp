// SPDX-License-Identifier: GPL-3.0-or-later
// Resource lookup where the pictures are compiled in as arrays rather than
// carried by the system's module resources.
#include "platform/kit/EmbeddedResources.h"

#include "EmbeddedPictures.h"

bool LoadEmbeddedResource(int id, const void** data, std::size_t* size, int density) {
    if (data == nullptr || size == nullptr) return false;
    const std::size_t perDensity = kEmbeddedPictureCount / kEmbeddedDensityCount;
    if (density < 1 || static_cast<std::size_t>(density) > kEmbeddedDensityCount) return false;
    if (id < 0 || static_cast<std::size_t>(id) >= perDensity) return false;
    const std::size_t index = (static_cast<std::size_t>(density) - 1) * perDensity + static_cast<std::size_t>(id);
    *data = kEmbeddedPictures[index].bytes;
    *size = kEmbeddedPictures[index].size;
    return true;
}
