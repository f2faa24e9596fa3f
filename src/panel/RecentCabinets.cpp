// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/RecentCabinets.h"

#include <algorithm>
#include <fstream>

#include "platform/os/ReplaceFile.h"
#include "platform/os/UserConfigDirectory.h"
#include "platform/vst2/UserPresets.h"

namespace {

// Keeps a short list of paths in a text file. Adding and removing both read the file, change the
// list in memory and pass all of it to Write, which answers an empty string or the reason it
// failed. An empty file path stands for no settings folder: reading then gives an empty list and
// writing gives a message.
std::string Write(const std::filesystem::path& file, const std::vector<std::filesystem::path>& list) {
    if (file.empty()) return "there is no settings folder to keep the recent files in";
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return "cannot make the settings folder: " + error.message();
    std::string text;
    for (const std::filesystem::path& path : list) text += userpresets::Utf8Of(path) + '\n';
    const std::string why = ReplaceFileWhole(file, text);
    return why.empty() ? why : "cannot keep the recent files: " + why;
}

}  // namespace

std::filesystem::path RecentCabinetsFile() {
    const std::filesystem::path folder = UserConfigDirectory();
    return folder.empty() ? folder : folder / "cabinets-recent";
}

std::vector<std::filesystem::path> ReadRecentCabinets(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> list;
    if (file.empty()) return list;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // The limit counts accepted lines, so skipped and repeated ones use up no place.
    while (list.size() < RecentCabinetsKept && std::getline(in, line)) {
        // Binary mode keeps the carriage return of a CRLF line, and getline removes only the
        // newline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A NUL cannot be in a path; a line with one is damage.
        if (line.empty() || line.find('\0') != std::string::npos) continue;
        std::filesystem::path path = userpresets::PathOfUtf8(line);
        if (!path.is_absolute()) continue;
        // The first of several equal lines stays, which is the newest.
        if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
    }
    return list;
}

std::string AddRecentCabinet(const std::filesystem::path& file, const std::filesystem::path& loaded) {
    std::vector<std::filesystem::path> list = ReadRecentCabinets(file);
    // Erased before the insert, so adding B to A, B, C gives B, A, C. Only a new path on a full
    // list makes nine entries, and the resize then drops the oldest.
    std::erase(list, loaded);
    list.insert(list.begin(), loaded);
    if (list.size() > RecentCabinetsKept) list.resize(RecentCabinetsKept);
    return Write(file, list);
}

std::string RemoveRecentCabinet(const std::filesystem::path& file, const std::filesystem::path& gone) {
    std::vector<std::filesystem::path> list = ReadRecentCabinets(file);
    // A path that was not listed counts as success and leaves the file unwritten.
    if (std::erase(list, gone) == 0) return {};
    return Write(file, list);
}
