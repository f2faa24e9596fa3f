// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the state through a host's stream: written whole or reported as a
// failure, read to its end (a read may come back short) within a limit, so
// that a host's stream can neither truncate a save silently nor make a load
// read without end.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "vst3/Vst3Interface.h"

namespace vst3glue {

bool WriteWhole(vst3::IBStream* stream, const std::vector<unsigned char>& bytes);

// The stream's bytes from where it stands to its end; empty when the stream
// fails or holds more than `limit` bytes.
std::optional<std::vector<unsigned char>> ReadToEnd(vst3::IBStream* stream, std::size_t limit);

}  // namespace vst3glue
