// The saved state every format stores is the chunk the VST 2.x build saves: the
// marker -1000.0 and the values of the serialize section, as little-endian
// floats. A chunk handed back by a host is checked whole before any of it is
// used, so that a damaged one or another plug-in's leaves the instance as it
// was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Empty when the bytes are a chunk of ours of the expected length; otherwise
// why not, as one line for the host's log.
std::string StateChunkProblem(const void* bytes, std::size_t size, std::size_t expectedSize);

// Sets slider number `slider` in a chunk of ours: the serialize section writes
// slider numbers 1 to 64 in order after the marker, so slider n is float n.
// A number the chunk does not hold changes nothing.
void PutSliderInChunk(std::vector<unsigned char>& chunk, std::int32_t slider, double value);
// Reads slider number `slider` from a chunk of ours (checked beforehand), as
// the load would set it (a control's value held to its range and snapped to
// its step grid); empty for a number the chunk does not hold.
std::optional<double> SliderInChunk(std::span<const unsigned char> chunk, std::int32_t slider);
