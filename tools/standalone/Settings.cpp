/*
 * Reads and writes the settings as lines of text, and finds where they belong. Values pass through
 * Escaped or Hex on the way out and through Unescaped and FromHex on the way in, so none can break
 * the one-line-per-value format. ReadSettings checks the file and its first line, then sorts each
 * line by key, throwing with the line number at the first damage. WriteSettings builds the whole
 * text in memory and puts it in place by a rename, so a failure before that leaves the old file as
 * it was.
 */
#include "Settings.h"

#include "ToolError.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Has to match what existing files begin with: after a change here ReadSettings would call them
// damaged.
constexpr const char* FirstLine = "grombler-standalone 1";
// Far beyond a state chunk, a path and a few port names.
constexpr std::uintmax_t MaxSettingsBytes = 1u << 20;

// A value on one line: backslash, newline and carriage return escaped.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            // The backslash itself is doubled so that a value holding a backslash followed by the
            // letter n does not come back as a newline.
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The inverse of Escaped. A backslash at the very end, or before any character Escaped does not
// produce, gives nothing rather than a guess.
std::optional<std::string> Unescaped(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        if (text[i] == '\\') {
            plain += '\\';
        } else if (text[i] == 'n') {
            plain += '\n';
        } else if (text[i] == 'r') {
            plain += '\r';
        } else {
            return std::nullopt;
        }
    }
    return plain;
}

std::string Hex(const std::vector<unsigned char>& bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        // High half first: 0xAF becomes 10 and 15, written "af".
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

// Takes lower-case digits only, as Hex writes them. Empty text gives an empty vector, which is not
// a failure.
std::optional<std::vector<unsigned char>> FromHex(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        for (const char c : text.substr(i, 2)) {
            const char* digit = std::strchr("0123456789abcdef", c);
            // strchr also finds the string's terminating zero, so a zero byte in the text would
            // otherwise pass as a digit of value 16.
            if (c == '\0' || digit == nullptr) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit - "0123456789abcdef");
        }
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return bytes;
}

[[noreturn]] void Damaged(const std::filesystem::path& path, int line, const std::string& what) {
    throw ToolError("settings file " + path.string() + " is damaged (line " + std::to_string(line) + ": " + what + ")");
}

void WriteAll(int fd, const std::string& text, const std::filesystem::path& path) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        // Interrupted before anything was written: the same bytes are tried again. A short write
        // instead moves done on, and the loop sends the rest.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) throw ToolError("cannot write " + path.string() + ": " + std::strerror(errno));
        done += static_cast<std::size_t>(wrote);
    }
}

}  // namespace

std::filesystem::path SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The XDG rule: a relative value is to be ignored.
    if (config != nullptr && config[0] == '/') return std::filesystem::path(config) / "grombler" / "standalone";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".config" / "grombler" / "standalone";
    return {};
}

std::optional<StandaloneSettings> ReadSettings(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    // Checked before it is opened: a FIFO or a device in its place would
    // block the start (or never end).
    if (!std::filesystem::is_regular_file(path, error))
        throw ToolError("settings file " + path.string() + " is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw ToolError("cannot read settings file " + path.string() + ": " + error.message());
    // Refused by size before any of it is read, so an unrelated huge file is not loaded line by
    // line.
    if (size > MaxSettingsBytes) throw ToolError("settings file " + path.string() + " is too large to be one");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ToolError("cannot read settings file " + path.string() + ": " + std::strerror(errno));

    StandaloneSettings settings;
    std::string line;
    // A file edited on another system may end its lines in CRLF, and a
    // blank may trail the first one: what a value holds is escaped, so a
    // carriage return at a line's end is never part of it.
    const auto next = [&] {
        if (!std::getline(file, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    // For a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the comparison
    // sees an empty string and fails as it should.
    if (!next() || line.substr(0, line.find_last_not_of(" \t") + 1) != FirstLine)
        Damaged(path, 1, "not a grombler settings file");
    // Starts at 2 because the first line is already read. Blank lines are counted too, so the
    // number in an error matches what an editor shows.
    for (int number = 2; next(); ++number) {
        if (line.empty()) continue;
        // Only the first space separates, so "ir /a b.wav" gives the value "/a b.wav". Without a
        // space the whole line is the key and the value is empty.
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::optional<std::string> value =
            Unescaped(space == std::string::npos ? std::string() : line.substr(space + 1));
        if (!value) Damaged(path, number, "a broken escape");
        if (key == "state") {
            std::optional<std::vector<unsigned char>> state = FromHex(*value);
            if (!state) Damaged(path, number, "a state that is not hexadecimal bytes");
            settings.state = std::move(*state);
        } else if (key == "ir") {
            settings.impulseResponse = *value;
        } else if (key == "recent") {
            settings.recentImpulseResponses.push_back(*value);
        } else if (key == "connections") {
            // Creates empty lists, so this line with no ports after it means that nothing was
            // connected, which differs from no connections having been saved.
            settings.connections.emplace();
        } else if (key == "input" || key == "left" || key == "right") {
            if (!settings.connections) Damaged(path, number, "a connection before the connections line");
            Connections& connections = *settings.connections;
            (key == "input"  ? connections.input
             : key == "left" ? connections.left
                             : connections.right)
                .push_back(*value);
        } else {
            // A key a later version writes: kept as it is for that version.
            settings.unknownLines.push_back(line);
        }
    }
    // The loop ends the same way at the end of the file and on a read error; this tells them
    // apart, so that half a file is not taken for the whole.
    if (file.bad()) throw ToolError("cannot read settings file " + path.string());
    return settings;
}

std::filesystem::path SetSettingsAside(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += ".bad";
    std::error_code error;
    // The rename replaces a file already set aside under that name, so only the latest one is
    // kept.
    std::filesystem::rename(path, aside, error);
    if (error) throw ToolError("cannot keep " + path.string() + " aside as " + aside.string() + ": " + error.message());
    return aside;
}

void WriteSettings(const std::filesystem::path& path, const StandaloneSettings& settings) {
    std::ostringstream text;
    text << FirstLine << '\n';
    if (!settings.state.empty()) text << "state " << Hex(settings.state) << '\n';
    if (!settings.impulseResponse.empty()) text << "ir " << Escaped(settings.impulseResponse) << '\n';
    for (const std::string& path : settings.recentImpulseResponses) text << "recent " << Escaped(path) << '\n';
    // These lines were stored raw, still escaped, and go out the same way; escaping them again
    // would double their backslashes on every save.
    for (const std::string& line : settings.unknownLines) text << line << '\n';
    if (settings.connections) {
        // Must come before the port lines: ReadSettings rejects a port that appears without it.
        text << "connections\n";
        for (const std::string& port : settings.connections->input) text << "input " << Escaped(port) << '\n';
        for (const std::string& port : settings.connections->left) text << "left " << Escaped(port) << '\n';
        for (const std::string& port : settings.connections->right) text << "right " << Escaped(port) << '\n';
    }

    // A link is written through: the file it names is replaced, the link stays.
    std::error_code error;
    // symlink_status looks at the link itself, where status would follow it. Without this step the
    // rename below would put a regular file in the link's place.
    const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
    const std::filesystem::path target = link ? std::filesystem::weakly_canonical(path, error) : path;
    if (link && error) throw ToolError("cannot follow " + path.string() + ": " + error.message());
    // This call sets error afresh, so whatever the link check left there for a plain path does not
    // count.
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) throw ToolError("cannot create " + target.parent_path().string() + ": " + error.message());
    // In the target's own folder, because rename cannot cross file systems. mkstemp fills in the
    // X's with a name not yet in use and creates the file for its owner only.
    std::string temporary = target.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) throw ToolError("cannot write " + path.string() + ": " + std::strerror(errno));
    try {
        WriteAll(fd, text.str(), path);
        // The data has to reach the disk before the rename; otherwise a crash could leave the new
        // name on an empty or partial file.
        if (fsync(fd) != 0) throw ToolError("cannot write " + path.string() + ": " + std::strerror(errno));
    } catch (...) {
        // Covers both a failed write and a failed fsync: the temporary file goes, and the settings
        // in place have not been touched.
        close(fd);
        unlink(temporary.c_str());
        throw;
    }
    // close can report a late write error, and in that case the rename is skipped.
    if (close(fd) != 0 || rename(temporary.c_str(), target.c_str()) != 0) {
        // Copied first, since unlink may change errno.
        const std::string reason = std::strerror(errno);
        unlink(temporary.c_str());
        throw ToolError("cannot write " + path.string() + ": " + reason);
    }
}
