/*
 * Checks a saved state chunk and puts the outcome into words: an empty string when no fault is
 * found, otherwise a text naming the fault.
 */
#include "lv2/dsp/StateChunk.h"

#include "runtime/ChunkCheck.h"

namespace lv2glue {

std::string StateChunkProblem(const void* bytes, std::size_t size, std::size_t expectedSize) {
    // Tested first, so that CheckChunk gets a non-null block of exactly expectedSize bytes.
    if (bytes == nullptr || size != expectedSize) {
        return "state of " + std::to_string(size) + " bytes where " + std::to_string(expectedSize) + " were expected";
    }
    const ChunkVerdict verdict = CheckChunk(bytes, size);
    switch (verdict.fault) {
    case ChunkFault::None:
        return {};
    case ChunkFault::NoMarker:
        return "state without the chunk marker";
    case ChunkFault::NotFinite:
        return "state holds a value that is not a finite number (value " + std::to_string(verdict.valueIndex) + ")";
    }
    return {};
}

}  // namespace lv2glue
