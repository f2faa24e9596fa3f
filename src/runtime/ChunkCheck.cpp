// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/ChunkCheck.h"

#include <cmath>
#include <cstring>

#include "runtime/Tavrin.h"

ChunkVerdict CheckChunk(const void* bytes, std::size_t byteCount) {
    // Null counts as no values whatever byteCount says, so the loop below never reads through it.
    const std::size_t valueCount = bytes == nullptr ? 0 : byteCount / sizeof(float);
    if (valueCount == 0) return {ChunkFault::NoMarker, 0};
    const auto* data = static_cast<const unsigned char*>(bytes);
    for (std::size_t index = 0; index < valueCount; ++index) {
        // Copied out, since a host's bytes need not be aligned for a float.
        float value;
        std::memcpy(&value, data + index * sizeof(float), sizeof value);
        // A NaN in first place differs from the marker too, so it gives NoMarker, not NotFinite.
        if (index == 0 && value != ChunkMarker) return {ChunkFault::NoMarker, 0};
        if (!std::isfinite(value)) return {ChunkFault::NotFinite, index};
    }
    return {};
}
