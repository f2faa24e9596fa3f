/*
 * Turns the bypass switch into a five-byte record and back, both ways using one marker.
 */
#include "effect/BypassState.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr unsigned char BypassStateMarker[4] = {'G', 'b', 'y', 'p'};
static_assert(sizeof BypassStateMarker + 1 == BypassStateSize);

}  // namespace

std::vector<unsigned char> BypassStateBytes(bool bypassed) {
    std::vector<unsigned char> bytes(std::begin(BypassStateMarker), std::end(BypassStateMarker));
    bytes.push_back(bypassed ? 1 : 0);
    return bytes;
}

std::optional<bool> BypassInState(std::span<const unsigned char> bytes) {
    // The size is tested first, so the marker comparison and back() stay within the bytes; a last
    // byte of 2 is refused, not read as on.
    if (bytes.size() != BypassStateSize ||
        !std::equal(std::begin(BypassStateMarker), std::end(BypassStateMarker), bytes.begin()) || bytes.back() > 1)
        return std::nullopt;
    return bytes.back() == 1;
}
