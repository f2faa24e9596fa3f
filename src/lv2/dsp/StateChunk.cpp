#include "lv2/dsp/StateChunk.h"

#include <cmath>
#include <cstring>

#include "runtime/Tavrin.h"

namespace lv2glue {

std::string StateChunkProblem(const void* bytes, std::size_t size, std::size_t expectedSize) {
    if (bytes == nullptr || size != expectedSize) {
        return "state of " + std::to_string(size) + " bytes where " + std::to_string(expectedSize) + " were expected";
    }
    const auto* data = static_cast<const unsigned char*>(bytes);
    for (std::size_t offset = 0; offset < size; offset += sizeof(float)) {
        float value;
        std::memcpy(&value, data + offset, sizeof value);
        if (offset == 0 && value != ChunkMarker) {
            return "state without the chunk marker";
        }
        if (!std::isfinite(value)) {
            return "state holds a value that is not a finite number (value " + std::to_string(offset / sizeof(float)) +
                   ")";
        }
    }
    return {};
}

}  // namespace lv2glue
