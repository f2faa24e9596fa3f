// The check a state chunk handed back by a host passes before any of it is
// used. A chunk is taken whole or not at all: one that does not begin with
// the marker is another plug-in's or no state, and one holding a value that
// is not a finite number would restore settings no control can reach (a NaN
// gain silences the effect), so both leave the instance as it was. Finite
// values outside a control's range pass; the load holds them to the range.
#pragma once

#include <cstddef>

enum class ChunkFault { None, NoMarker, NotFinite };

struct ChunkVerdict {
    ChunkFault fault = ChunkFault::None;
    // With NotFinite, the position of the first such value (the marker is 0).
    std::size_t valueIndex = 0;
};

// Looks at the whole floats among byteCount bytes; trailing bytes that make
// no whole float are not part of the state.
ChunkVerdict CheckChunk(const void* bytes, std::size_t byteCount);
