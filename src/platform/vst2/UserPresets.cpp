// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/vst2/UserPresets.h"

#include "platform/kit/Utf8.h"
#include "platform/os/UserDataDirectory.h"
#include "platform/vst2/PresetFileFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

namespace userpresets {

namespace {

// Keeps presets as files in a folder and holds no list between calls, so the folder itself is the
// state. Save checks the name, builds the file with ProgramChunkFile and hands it to WriteWhole,
// which Rename uses too. List tries each candidate through ReadChunk to learn whether it loads,
// and Find searches that result. ReadChunk reports failure by throwing FileError, while Save,
// Rename and Remove return a sentence. Save and the new name in Rename go through NameProblem;
// FileOf, Remove and the old name in Rename do not, so callers pass names already checked or
// listed.
constexpr std::size_t kLongestName = 64;
constexpr std::string_view kExtension = ".fxp";
// Where the name field starts: magic, size, kind, version, id, plug-in
// version and count come first.
constexpr std::size_t kNameOffset = 7 * 4;

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // Works byte by byte, and takes unsigned char because tolower is undefined for negative values
    // other than EOF. In the C locale only A to Z change, so accented letters that differ in case
    // stay different.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// The names Windows keeps for devices, with any extension.
bool IsDeviceName(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kDevices{"con", "prn", "aux", "nul"};
    const std::string lowered = Lowered(name);
    if (std::find(kDevices.begin(), kDevices.end(), lowered) != kDevices.end()) return true;
    // Matches com1 to com9 and lpt1 to lpt9 in any case; com0 and com10 are ordinary names.
    return lowered.size() == 4 && (lowered.starts_with("com") || lowered.starts_with("lpt")) && lowered[3] >= '1' &&
           lowered[3] <= '9';
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Writes the bytes beside the target under a name of this thread and
// moment, then renames them over it.
std::string WriteWhole(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return "cannot make the presets folder " + Utf8Of(target.parent_path()) + ": " + error.message();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path temporary = target.parent_path();
    // The leading dot makes IsPresetFile pass over the file, so one left behind is not listed.
    // Being in the target's own folder keeps the rename within one file system.
    temporary /=
        "." + Utf8Of(target.filename()) + ".new-" +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) ^ static_cast<std::size_t>(stamp));
    {
        // The block ends the stream's life before the rename, since Windows does not normally
        // rename a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Brings out write errors such as a full disk while they can still be tested; the
        // destructor would close the file without reporting them.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return "cannot write " + Utf8Of(target);
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        // Kept first, because the remove below overwrites error.
        const std::string why = error.message();
        std::filesystem::remove(temporary, error);
        return "cannot write " + Utf8Of(target) + ": " + why;
    }
    return {};
}

bool IsPresetFile(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    const std::string file = Utf8Of(entry.path().filename());
    return entry.is_regular_file(error) && !file.starts_with(".") && file.size() > kExtension.size() &&
           Lowered(Utf8Of(entry.path().extension())) == kExtension;
}

}  // namespace

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path PathOfUtf8(std::string_view text) {
    // Goes through u8string so that the path knows the bytes are UTF-8; on Windows a plain string
    // would be read in the system's code page.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path DefaultFolder() {
    const std::filesystem::path data = UserDataDirectory();
    // An empty folder stays empty: adding to it would give the relative path "presets" in whatever
    // directory is current.
    return data.empty() ? data : data / "presets";
}

std::string NameProblem(std::string_view name) {
    if (name.empty()) return "a preset needs a name";
    // Counts bytes, not characters: 32 two-byte letters fill it. The name field inside the file
    // holds only 27 bytes, but List takes the name from the file name, so a longer one is still
    // shown whole.
    if (name.size() > kLongestName) return "a preset name has at most " + std::to_string(kLongestName) + " bytes";
    if (ValidUtf8(name) != name) return "a preset name must be UTF-8 text";
    // Testing single bytes is enough, because every byte of a multi-byte UTF-8 character is 0x80
    // or more and cannot match a forbidden one.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "a preset name cannot hold control characters";
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            return "a preset name cannot hold / \\ : * ? \" < > or |";
    }
    if (name.front() == ' ' || name.back() == ' ') return "a preset name cannot start or end with a space";
    // A leading dot would also hide the preset from List, which skips such files.
    if (name.front() == '.' || name.back() == '.') return "a preset name cannot start or end with a dot";
    if (IsDeviceName(name)) return Quoted(name) + " is kept by Windows for a device";
    return {};
}

const ListedPreset* Find(const std::vector<ListedPreset>& listed, std::string_view name) {
    // Looks for the exact name through the whole list first: with "Bass" and "bass" listed, "bass"
    // finds the second, and "BASS" the first. The pointer leads into listed and holds only while
    // that vector is unchanged.
    const auto exact =
        std::find_if(listed.begin(), listed.end(), [name](const ListedPreset& preset) { return preset.name == name; });
    if (exact != listed.end()) return &*exact;
    const std::string lowered = Lowered(name);
    const auto anyCase = std::find_if(listed.begin(), listed.end(), [&lowered](const ListedPreset& preset) {
        return Lowered(preset.name) == lowered;
    });
    return anyCase != listed.end() ? &*anyCase : nullptr;
}

std::filesystem::path FileOf(const std::filesystem::path& folder, std::string_view name) {
    // Appends the extension as text, because replace_extension would turn "v1.5" into "v1.fxp"
    // instead of "v1.5.fxp".
    return folder / PathOfUtf8(std::string(name) + std::string(kExtension));
}

std::vector<std::uint8_t> ReadChunk(const std::filesystem::path& file, std::int32_t ourId, const ChunkCheck& check) {
    std::vector<std::uint8_t> chunk = presetfile::ReadProgramChunk(file, ourId);
    // Without a check only the file's layout is tested; calling an empty std::function would
    // throw.
    if (check) {
        if (const std::string problem = check(chunk); !problem.empty())
            throw presetfile::FileError("damaged preset file " + Utf8Of(file) + ": " + problem);
    }
    return chunk;
}

std::vector<ListedPreset> List(const std::filesystem::path& folder, std::int32_t ourId, const ChunkCheck& check) {
    std::vector<ListedPreset> listed;
    std::error_code error;
    if (folder.empty()) return listed;
    // The error_code forms do not throw for a folder that cannot be read: a missing one never
    // enters the loop, and an error on the way ends it with the presets found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!IsPresetFile(*it)) continue;
        // stem drops only the last extension, the counterpart of FileOf: "v1.5.fxp" gives "v1.5".
        ListedPreset preset{Utf8Of(it->path().stem()), it->path(), {}};
        try {
            // The chunk is dropped; only whether reading it throws matters here. A damaged file
            // stays in the list with the reason.
            ReadChunk(preset.file, ourId, check);
        } catch (const presetfile::FileError& failure) {
            preset.damage = failure.what();
        }
        listed.push_back(std::move(preset));
    }
    std::sort(listed.begin(), listed.end(), [](const ListedPreset& a, const ListedPreset& b) {
        const std::string lowerA = Lowered(a.name), lowerB = Lowered(b.name);
        // Names that differ only in case are ordered by their bytes, so the result, and with it
        // the first match in Find, does not depend on the order in which the folder is read.
        return lowerA != lowerB ? lowerA < lowerB : a.name < b.name;
    });
    return listed;
}

std::string Save(const std::filesystem::path& folder, std::string_view name, std::int32_t ourId, std::int32_t version,
                 std::int32_t parameterCount, const std::vector<std::uint8_t>& chunk) {
    if (std::string problem = NameProblem(name); !problem.empty()) return problem;
    if (folder.empty()) return "no folder for presets (neither XDG_DATA_HOME nor HOME is set)";
    if (chunk.empty()) return "there are no settings to save";
    return WriteWhole(FileOf(folder, name),
                      presetfile::ProgramChunkFile(std::string(name), ourId, version, parameterCount, chunk));
}

std::string Rename(const std::filesystem::path& folder, std::string_view from, std::string_view to) {
    if (std::string problem = NameProblem(to); !problem.empty()) return problem;
    const std::filesystem::path source = FileOf(folder, from), target = FileOf(folder, to);
    std::error_code error;
    // Only a change of case may keep the file: on Windows that is one file.
    if (Lowered(from) != Lowered(to) && std::filesystem::exists(target, error))
        return "a preset named " + Quoted(to) + " exists already";
    std::vector<std::uint8_t> bytes;
    try {
        // Reads the bytes without judging the header, so a preset listed as damaged can be renamed
        // too.
        bytes = presetfile::ReadFile(source);
    } catch (const presetfile::FileError& failure) {
        return failure.what();
    }
    // The name inside follows, where the file has room for it.
    if (bytes.size() >= kNameOffset + presetfile::ProgramNameBytes) {
        // Clears the field first so that no tail of a longer old name remains, then copies at most
        // 27 bytes to leave a closing zero.
        std::fill_n(bytes.begin() + kNameOffset, presetfile::ProgramNameBytes, std::uint8_t{0});
        std::copy_n(to.begin(), std::min(to.size(), presetfile::ProgramNameBytes - 1), bytes.begin() + kNameOffset);
    }
    if (Lowered(from) == Lowered(to) && from != to) {
        // A folder that does not tell case apart keeps the old name of a
        // file written over: the old file steps aside first, and comes back
        // if the new one cannot be written.
        std::filesystem::path aside = source;
        // The added ending makes the extension .renaming, so List does not take the file for a
        // preset meanwhile.
        aside += ".renaming";
        std::filesystem::rename(source, aside, error);
        if (error) return "cannot rename the preset " + Quoted(from) + ": " + error.message();
        if (std::string problem = WriteWhole(target, bytes); !problem.empty()) {
            // Reuses error for the way back, but the caller is told why the write failed.
            std::filesystem::rename(aside, source, error);
            return problem;
        }
        std::filesystem::remove(aside, error);
        return {};
    }
    // The new file is written before the old one goes, so a failed write leaves the preset under
    // its old name.
    if (std::string problem = WriteWhole(target, bytes); !problem.empty()) return problem;
    // With an unchanged name source and target are the same file, and removing it would delete
    // what was just written.
    if (from != to) std::filesystem::remove(source, error);
    return {};
}

std::string Remove(const std::filesystem::path& folder, std::string_view name) {
    std::error_code error;
    // remove returns false both on failure and when there was no file; only a failure sets error,
    // which picks the ending of the sentence.
    if (!std::filesystem::remove(FileOf(folder, name), error))
        return "cannot delete the preset " + Quoted(name) + (error ? ": " + error.message() : ": it is gone");
    return {};
}

}  // namespace userpresets
