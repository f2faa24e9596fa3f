// The host's bypass switch as a saved record of its own, beside the chunk
// every format shares (which holds only the sliders): a marker, then 0 or 1.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::size_t BypassStateSize = 5;

std::vector<unsigned char> BypassStateBytes(bool bypassed);
// The switch a record holds; empty for anything but a record of ours.
std::optional<bool> BypassInState(std::span<const unsigned char> bytes);
