// Resource lookup where the pictures are compiled in as arrays rather than
// carried by the system's module resources.
#include "platform/kit/EmbeddedResources.h"

#include "EmbeddedPictures.h"

bool LoadEmbeddedResource(int id, const void** data, std::size_t* size) {
    if (data == nullptr || size == nullptr) return false;
    if (id < 0 || static_cast<std::size_t>(id) >= kEmbeddedPictureCount) return false;
    *data = kEmbeddedPictures[id].bytes;
    *size = kEmbeddedPictures[id].size;
    return true;
}
