/*
 * Stores a panel scale as one line of whole percent in a text file and reads it back. The
 * functions share no state but the file, whose path the caller passes in. Both directions go
 * through UsablePanelScale, so a value it rejects is neither written nor returned.
 */
#include "editor/ScaleSetting.h"

#include "editor/PanelScale.h"
#include "platform/os/UserConfigDirectory.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace {

constexpr const char* kKey = "scale=";
// Far beyond any line this file holds; a longer file is not ours.
constexpr std::streamsize kLongestFile = 4096;

}  // namespace

std::filesystem::path DefaultScaleSettingFile() {
    // An empty folder is handed back as it is; adding the name would give a path relative to the
    // working directory.
    const std::filesystem::path folder = UserConfigDirectory();
    return folder.empty() ? folder : folder / "panel.conf";
}

std::optional<double> ReadScaleSetting(const std::filesystem::path& file) {
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(kLongestFile), '\0');
    in.read(text.data(), kLongestFile);
    // A file shorter than the buffer leaves the stream failed, so gcount tells how much arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with(kKey)) {
            line.remove_prefix(std::char_traits<char>::length(kKey));
            int percent = 0;
            const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), percent);
            // The number must fill the rest of the line: 150 gives 1.5, while 150%, an empty value
            // or one too large for int means no choice, and later lines are not tried.
            if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
            return UsablePanelScale(percent / 100.0);
        }
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}

bool WriteScaleSetting(const std::filesystem::path& file, double scale) {
    const std::optional<double> usable = UsablePanelScale(scale);
    if (file.empty() || !usable) return false;
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    // Named for this thread and moment, so that two instances saving at once
    // each rename a whole file of their own.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path temporary = file;
    temporary += ".new-" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) ^
                                          static_cast<std::size_t>(stamp));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Rounded, because 1.15 * 100 comes out just below 115 and would be cut to 114.
        out << kKey << std::lround(*usable * 100.0) << '\n';
        // Flushed so that a failed write shows in the stream before the rename can replace the old
        // file.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool ClearScaleSetting(const std::filesystem::path& file) {
    if (file.empty()) return true;
    std::error_code error;
    // Removing a file that is not there sets no error, so it counts as cleared.
    std::filesystem::remove(file, error);
    return !error;
}
