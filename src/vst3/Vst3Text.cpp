// SPDX-License-Identifier: GPL-3.0-or-later
#include "vst3/Vst3Text.h"

#include <algorithm>

#include "platform/kit/Utf8.h"

namespace vst3glue {

// Moves text between the plug-in's strings and fixed-size buffers. The copying functions give up
// one unit of the capacity to the terminator and leave a null or zero-capacity buffer alone. The
// reading ones stop at the first NUL or at the capacity, so an unterminated buffer is not overrun.
void CopyText(vst3::char16* to, std::size_t capacity, std::string_view from) {
    if (to == nullptr || capacity == 0) return;
    const std::size_t count = std::min(from.size(), capacity - 1);
    // Going through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<vst3::char16>(static_cast<unsigned char>(from[i]));
    to[count] = 0;
}

void CopyText(char* to, std::size_t capacity, std::string_view from) {
    if (to == nullptr || capacity == 0) return;
    const std::size_t count = std::min(from.size(), capacity - 1);
    std::copy_n(from.data(), count, to);
    to[count] = 0;
}

void CopyUtf8Text(vst3::char16* to, std::size_t capacity, std::string_view utf8) {
    if (to == nullptr || capacity == 0) return;
    const std::u16string wide = Utf8ToUtf16(utf8);
    // Counted in UTF-16 units, not characters: "a" plus one surrogate pair is 3 units, so capacity
    // 3 first keeps 2, then 1.
    std::size_t count = std::min(wide.size(), capacity - 1);
    // A high surrogate as the last unit kept would lose its pair.
    if (count > 0 && count < wide.size() && wide[count - 1] >= 0xD800 && wide[count - 1] <= 0xDBFF) --count;
    std::copy_n(wide.data(), count, to);
    to[count] = 0;
}

std::u16string HostText(const vst3::char16* text, std::size_t capacity) {
    std::u16string read;
    for (std::size_t i = 0; text != nullptr && i < capacity && text[i] != 0; ++i) read.push_back(text[i]);
    return read;
}

std::optional<std::string> AsciiText(const vst3::char16* text, std::size_t capacity) {
    if (text == nullptr) return std::nullopt;
    std::string ascii;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
        // One unit beyond ASCII rejects the whole text, while an empty text still gives an empty
        // string.
        if (text[i] > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(text[i]));
    }
    return ascii;
}

}  // namespace vst3glue
