// SPDX-License-Identifier: GPL-3.0-or-later
// Texts across the interface: the host's fixed-size UTF-16 and byte buffers
// are always filled within their size and always terminated.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vst3/Vst3Interface.h"

namespace vst3glue {

// Copies ASCII (our names, units and value texts) into a UTF-16 buffer of
// `capacity` units, cut to fit.
void CopyText(vst3::char16* to, std::size_t capacity, std::string_view from);
void CopyText(char* to, std::size_t capacity, std::string_view from);

template <std::size_t N>
void CopyText(vst3::char16 (&to)[N], std::string_view from) {
    CopyText(to, N, from);
}
template <std::size_t N>
void CopyText(char (&to)[N], std::string_view from) {
    CopyText(to, N, from);
}

// Copies UTF-8 (a user's preset name) into a UTF-16 buffer of `capacity`
// units, cut to fit on a character's boundary (never half a surrogate pair).
void CopyUtf8Text(vst3::char16* to, std::size_t capacity, std::string_view utf8);

// A host's NUL-terminated UTF-16 text, read up to `capacity` units.
std::u16string HostText(const vst3::char16* text, std::size_t capacity);

// A host's NUL-terminated UTF-16 text, read up to `capacity` units; empty
// when it holds anything but ASCII (no value text of ours does).
std::optional<std::string> AsciiText(const vst3::char16* text, std::size_t capacity);

}  // namespace vst3glue
