// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/TavrinStrings.h"

#include <utility>

void CTavrinStrings::RegisterString(std::int32_t id, std::string text) {
    Strings[id] = std::move(text);
    StringCount = static_cast<double>(Strings.size());
}

void CTavrinStrings::RegisterFileName(std::int32_t index, std::string text) { FileNames[index] = std::move(text); }

const std::string& CTavrinStrings::StringAt(std::int32_t id) {
    const std::string& text = Strings[id];
    // The lookup above may have added an empty entry, so the count is taken again.
    StringCount = static_cast<double>(Strings.size());
    return text;
}

const std::string& CTavrinStrings::StringById(std::int32_t id) {
    const auto fileName = FileNames.find(id);
    // A file name hides a string with the same id, and finding one leaves Strings and StringCount
    // untouched.
    if (fileName != FileNames.end()) return fileName->second;
    return StringAt(id);
}

// FileNames is kept, so registered file names survive a reset.
void CTavrinStrings::ClearStrings() {
    Strings.clear();
    StringCount = 0.0;
}
