// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/HostText.h"

#include <algorithm>
#include <cstring>

// Moves text across the host boundary with a bound in both directions. Copies out are cut to fit
// and end in a NUL: with capacity 25, a 30-byte text gives 24 bytes and a NUL at index 24. Text
// read in is returned as a view of the host's memory, not a copy.
void CopyToHostBuffer(char* destination, std::string_view text, std::size_t capacity) {
    if (destination == nullptr || capacity == 0) {
        return;
    }
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

std::string_view ReadHostText(const char* text, std::size_t maxLength) {
    if (text == nullptr) {
        return {};
    }
    const void* end = std::memchr(text, '\0', maxLength);
    const std::size_t length =
        end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : maxLength;
    return {text, length};
}
