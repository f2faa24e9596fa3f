/*
 * Vets a whole chunk and gives access to single sliders in it by position. StateChunkProblem
 * belongs first, since the accessors test only that the number fits the chunk, not the marker.
 * Reading passes a known control's float through SliderValueRestored, while writing stores the
 * value as given, narrowed to float.
 */
#include "effect/StateChunk.h"

#include <cstring>

#include "effect/PreampParameters.h"
#include "runtime/ChunkCheck.h"
#include "runtime/SliderRules.h"

std::string StateChunkProblem(const void* bytes, std::size_t size, std::size_t expectedSize) {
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

void PutSliderInChunk(std::vector<unsigned char>& chunk, std::int32_t slider, double value) {
    // Slider 0 would be the marker. With 65 floats (260 bytes) the numbers 1 to 64 pass; testing
    // for less than 1 first keeps a negative number from wrapping in the cast.
    if (slider < 1 || static_cast<std::size_t>(slider) >= chunk.size() / sizeof(float)) {
        return;
    }
    const auto stored = static_cast<float>(value);
    std::memcpy(chunk.data() + static_cast<std::size_t>(slider) * sizeof(float), &stored, sizeof stored);
}

std::optional<double> SliderInChunk(std::span<const unsigned char> chunk, std::int32_t slider) {
    if (slider < 1 || static_cast<std::size_t>(slider) >= chunk.size() / sizeof(float)) {
        return std::nullopt;
    }
    float stored = 0;
    std::memcpy(&stored, chunk.data() + static_cast<std::size_t>(slider) * sizeof(float), sizeof stored);
    // A slider missing from the table has no range or step to apply, so its float is returned as
    // stored.
    for (const PreampParameter& parameter : PreampParameters)
        if (parameter.slider == slider)
            return SliderValueRestored(stored, parameter.defaultValue, parameter.min, parameter.max, parameter.step);
    return static_cast<double>(stored);
}
