// SPDX-License-Identifier: GPL-3.0-or-later
// Layer holding the script's texts by number: string constants and the
// declared file names.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/TavrinDescription.h"

class CTavrinStrings : public CTavrinDescription {
public:
    std::map<std::int32_t, std::string> Strings;
    std::map<std::int32_t, std::string> FileNames;
    // Number of entries of Strings after the last registration or lookup.
    double StringCount = 0.0;

    void RegisterString(std::int32_t id, std::string text);
    void RegisterFileName(std::int32_t index, std::string text);

    // The Strings entry for id, created empty when missing. The reference
    // stays valid until the table is cleared.
    const std::string& StringAt(std::int32_t id);

    // The file name registered under id if there is one, else StringAt(id).
    const std::string& StringById(std::int32_t id);

    void ClearStrings();

protected:
    CTavrinStrings() = default;
    ~CTavrinStrings() = default;
};
