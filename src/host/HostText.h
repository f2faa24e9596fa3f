// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of texts into buffers the host supplied. The interface's nominal
// limits (8 characters for parameter texts, 24 for program names, 32 for the
// effect name, 64 for vendor and product) are shorter than some of our texts
// ("Input HP Resonance"), while hosts in practice hand over at least 64 bytes
// for parameter texts and far more for the rest. Each copy is cut to the
// capacity below, terminating NUL included.
#pragma once

#include <cstddef>
#include <string_view>

namespace HostTextCapacity {
constexpr std::size_t kParameterText = 64;  // names, unit labels, display texts
constexpr std::size_t kProgramName = 25;    // 24 characters: the interface's program-name limit
constexpr std::size_t kEffectName = 32;
constexpr std::size_t kVendorText = 64;  // vendor and product
}  // namespace HostTextCapacity

// Writes at most capacity - 1 bytes of text and a NUL; a null destination or
// a zero capacity writes nothing.
void CopyToHostBuffer(char* destination, std::string_view text, std::size_t capacity);

// Reads a text the host handed in, stopping at its NUL or after maxLength bytes.
std::string_view ReadHostText(const char* text, std::size_t maxLength);
