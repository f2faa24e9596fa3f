// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/ReplaceFile.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

// Fills a sibling file with the bytes and renames it over the target. A failure at either step
// removes the sibling and returns a message.
std::string ReplaceFileWhole(const std::filesystem::path& target, std::string_view bytes) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path temporary = target;
    temporary += ".new-" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) ^
                                          static_cast<std::size_t>(stamp));
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the stream state tested
        // next.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return "the file could not be written";
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        // Taken before the remove, which reuses error and would overwrite the reason.
        const std::string why = error.message();
        std::filesystem::remove(temporary, error);
        return why;
    }
    return {};
}
