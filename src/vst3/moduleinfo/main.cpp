// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the bundle's moduleinfo.json at build time from the identity the
// factory answers with, so that a host listing the bundle without loading it
// sees exactly what loading it would tell.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "vst3/Vst3Identity.h"
#include "vst3/Vst3Version.h"

namespace {

// Builds the whole JSON text in memory from the identity constants, then writes it to the path
// given as the only argument. The two helpers render the values that need reshaping; the other
// strings go between quotes unescaped, so they must hold no quote or backslash. The exit status is
// 2 for wrong usage, 1 for a failed write and 0 for success.
std::string ClassIdText() {
    std::string text;
    char word[9];
    for (std::uint32_t value : vst3glue::kClassIdWords) {
        // Zero padding keeps each word at eight digits, 0x1A2B giving 00001A2B, which with the
        // terminator exactly fills the nine chars.
        std::snprintf(word, sizeof word, "%08X", value);
        text += word;
    }
    return text;
}

// The sub-categories as the list of their '|' parts.
std::string SubCategoryList() {
    std::string list;
    std::string_view rest = vst3glue::kSubCategories;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        // Without a further bar, find gives npos and substr takes all that is left. "A|B" becomes
        // "A", "B", each in its own quotes.
        list += (list.empty() ? "\"" : ", \"") + std::string(rest.substr(0, bar)) + "\"";
        // The npos case needs its own branch: npos + 1 wraps to 0, which would keep the same text
        // and loop for ever.
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT.json\n";
        return 2;
    }
    using namespace vst3glue;
    std::ostringstream json;
    json << "{\n"
         << "  \"Name\": \"" << kModuleName << "\",\n"
         << "  \"Version\": \"" << kVersion << "\",\n"
         << "  \"Factory Info\": {\n"
         << "    \"Vendor\": \"" << kVendor << "\",\n"
         << "    \"URL\": \"" << kUrl << "\",\n"
         << "    \"E-Mail\": \"" << kEmail << "\",\n"
         << "    \"Flags\": { \"Unicode\": true, \"Classes Discardable\": false, \"Component Non Discardable\": false "
            "}\n"
         << "  },\n"
         << "  \"Classes\": [\n"
         << "    {\n"
         << "      \"CID\": \"" << ClassIdText() << "\",\n"
         << "      \"Category\": \"" << vst3::kAudioModuleClass << "\",\n"
         << "      \"Name\": \"" << kClassName << "\",\n"
         << "      \"Vendor\": \"" << kVendor << "\",\n"
         << "      \"Version\": \"" << kVersion << "\",\n"
         << "      \"SDKVersion\": \"" << kSdkVersion << "\",\n"
         << "      \"Sub Categories\": [" << SubCategoryList() << "],\n"
         << "      \"Class Flags\": 0,\n"
         << "      \"Cardinality\": " << vst3::kManyInstances << "\n"
         << "    }\n"
         << "  ]\n"
         << "}\n";
    // Binary mode keeps each newline a single byte on Windows too.
    std::ofstream out(argv[1], std::ios::binary);
    out << json.str();
    // Closing flushes the buffer, so the check after it catches a failed open, write or flush
    // alike.
    out.close();
    if (!out) {
        std::cerr << argv[0] << ": cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
