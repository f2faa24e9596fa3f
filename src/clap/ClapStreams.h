// SPDX-License-Identifier: GPL-3.0-or-later
// The host's state streams, which may move fewer bytes per call than asked:
// each helper loops until the whole is moved, the stream ends or fails.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "clap/ClapInterface.h"

namespace clapglue {

// Everything the stream holds up to its end; empty on a read error or when it
// holds more than `limit` bytes (no state of ours is that long).
std::optional<std::vector<unsigned char>> ReadWholeStream(const clap::IStream& stream, std::size_t limit);

// False when the stream failed or stopped taking bytes before the end.
bool WriteWholeStream(const clap::OStream& stream, const void* bytes, std::size_t size);

}  // namespace clapglue
