// SPDX-License-Identifier: GPL-3.0-or-later
#include "vst3/Vst3Text.h"

#include <algorithm>

namespace vst3glue {

void CopyText(vst3::char16* to, std::size_t capacity, std::string_view from) {
    if (to == nullptr || capacity == 0) return;
    const std::size_t count = std::min(from.size(), capacity - 1);
    for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<vst3::char16>(static_cast<unsigned char>(from[i]));
    to[count] = 0;
}

void CopyText(char* to, std::size_t capacity, std::string_view from) {
    if (to == nullptr || capacity == 0) return;
    const std::size_t count = std::min(from.size(), capacity - 1);
    std::copy_n(from.data(), count, to);
    to[count] = 0;
}

std::optional<std::string> AsciiText(const vst3::char16* text, std::size_t capacity) {
    if (text == nullptr) return std::nullopt;
    std::string ascii;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
        if (text[i] > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(text[i]));
    }
    return ascii;
}

}  // namespace vst3glue
