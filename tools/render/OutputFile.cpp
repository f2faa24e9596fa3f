// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include "Interruption.h"
#include "RenderError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The same limit the system puts on links followed in one path.
constexpr int kMaxLinks = 40;
// The longest file name the usual file systems take, in bytes.
constexpr std::size_t kMaxNameBytes = 255;
// mkostemp replaces the six X's with characters of its own choosing and requires them to be the
// last six of the name.
constexpr const char* kTemporarySuffix = ".partial-XXXXXX";

// ".NAME.partial-XXXXXX", NAME shortened so the whole fits in a file name:
// a name that is legal itself must not fail for want of room beside it.
std::string temporaryName(const std::string& name) {
    // The dot takes 1 byte and the suffix 15, which leaves 255 - 1 - 15 = 239: a 250-byte name is
    // cut to 239, and the temporary name is exactly 255 bytes long.
    const std::size_t room = kMaxNameBytes - 1 - std::strlen(kTemporarySuffix);
    return "." + name.substr(0, room) + kTemporarySuffix;
}

// Device and inode number together identify a file, so hard links and different spellings of a
// path compare equal.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string reason() { return std::strerror(errno); }

// The mask can only be read by setting one, so it is set to 0 and put straight back. With a umask
// of 022 the result is 0644.
mode_t defaultFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// A missing file is no link, so a link to a file not yet there ends at the path to create. Forty
// links are followed and the 41st throws: the loop needs one more pass than links to see that the
// last target is no link itself.
std::filesystem::path followLinks(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(current, error)) return current;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) throw RenderError("cannot follow link " + current.string() + ": " + error.message());
        // A relative target counts from the directory of the link, not from the working directory:
        // out/latest.wav pointing to take1.wav becomes out/take1.wav.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    throw RenderError("cannot write " + path.string() + ": too many levels of symbolic links");
}

bool writesAsStream(const std::filesystem::path& path) {
    if (path == "-") return true;
    // The kernel resolves the name itself: /dev/stdout and /proc/self/fd/N
    // lead to a pipe no path names.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;  // a new file, or an error opening will name
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) return true;
    if (S_ISREG(status.st_mode)) return false;
    if (S_ISDIR(status.st_mode)) throw UsageError("cannot write " + path.string() + ": it is a directory");
    throw UsageError("cannot write " + path.string() + ": not a regular file, character device or FIFO");
}

// Files are compared by what stat finds, after links. An output that does not exist yet cannot be
// an input, and one that is no regular file is not replaced, so both are passed over.
void refuseOverwritingInputs(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
    for (const NamedFile& output : outputs) {
        struct stat out {};
        if (output.path == "-" || stat(output.path.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) continue;
        for (const NamedFile& input : inputs) {
            struct stat in {};
            if (input.path == "-" || stat(input.path.c_str(), &in) != 0 || !sameFile(in, out)) continue;
            throw UsageError("the " + output.role + " " + output.path.string() + " is the " + input.role +
                             (input.path == output.path ? "" : " " + input.path.string()) + "; choose another name");
        }
    }
}

void refuseSharedOutputs(const std::vector<NamedFile>& outputs) {
    // Outputs may not exist yet and then have no inode to compare, so paths are compared instead:
    // weakly_canonical resolves the part that exists and tidies the rest, making new/../x.wav and
    // x.wav equal. An empty result means a stream or a path that cannot be resolved, and takes no
    // part in the comparison.
    const auto fileOf = [](const NamedFile& output) -> std::optional<std::filesystem::path> {
        struct stat status {};
        if (output.path == "-" || (stat(output.path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))) return {};
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(output.path, error);
        if (error) return {};
        return resolved;
    };
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const std::optional<std::filesystem::path> first = fileOf(outputs[i]);
            if (!first || first != fileOf(outputs[j])) continue;
            throw UsageError("the " + outputs[j].role + " " + outputs[j].path.string() + " is the " + outputs[i].role +
                             (outputs[i].path == outputs[j].path ? "" : " " + outputs[i].path.string()) +
                             "; choose another name");
        }
    }
}

bool isStandardOutput(const std::filesystem::path& path) {
    if (path == "-") return true;
    struct stat out {
    }, standard{};
    // Comparing with the open descriptor sees through a redirection: with standard output sent to
    // out.wav, the path out.wav matches too.
    return fstat(STDOUT_FILENO, &standard) == 0 && stat(path.c_str(), &out) == 0 && sameFile(out, standard);
}

// The two straight-through cases leave temporary_ empty, which is how streams(), commit() and the
// destructor tell them from a file to be renamed.
OutputFile::OutputFile(const std::filesystem::path& path) : path_(path) {
    if (path == "-") {
        if (isatty(STDOUT_FILENO)) throw UsageError("will not write audio to a terminal; redirect standard output");
        descriptor_ = STDOUT_FILENO;
        return;
    }
    if (writesAsStream(path)) {
        openStream(path);
        return;
    }
    target_ = followLinks(path);
    std::error_code error;
    openTemporary(target_, std::filesystem::exists(target_, error));
}

// The path is opened as given, without O_CREAT or O_TRUNC, since writesAsStream() has found it to
// exist. O_NOCTTY keeps a terminal device from becoming the controlling terminal.
void OutputFile::openStream(const std::filesystem::path& target) {
    while (true) {
        // A FIFO's open waits for a reader; a signal ends the wait (EINTR).
        descriptor_ = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (descriptor_ >= 0) return;
        if (errno != EINTR) throw RenderError("cannot write " + path_.string() + ": " + reason());
        stopIfInterrupted();
    }
}

// The temporary file goes in the target's own directory because rename works only within one file
// system.
void OutputFile::openTemporary(const std::filesystem::path& target, bool exists) {
    const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
    const std::string pattern = (directory / temporaryName(target.filename().string())).string();
    // mkostemp writes the name it chose back into its argument, so it needs a writable buffer
    // ending in a null byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor_ < 0) throw RenderError("cannot write " + path_.string() + ": " + reason());
    temporary_ = name.data();
    struct stat existing {};
    // mkostemp creates the file readable and writable by its owner alone, so the mode has to be
    // set both for a replaced file and for a new one.
    if (exists && stat(target.c_str(), &existing) == 0) {
        // Owner first: changing it may clear the set-id bits the mode restores.
        // A user who may not give the file away keeps it as their own.
        const int owned = fchown(descriptor_, existing.st_uid, existing.st_gid);
        static_cast<void>(owned);
        // The mask keeps the permission, set-id and sticky bits and drops the file type that
        // st_mode also carries.
        if (fchmod(descriptor_, existing.st_mode & 07777) != 0) {
            throw RenderError("cannot write " + path_.string() + ": " + reason());
        }
    } else if (fchmod(descriptor_, defaultFileMode()) != 0) {
        throw RenderError("cannot write " + path_.string() + ": " + reason());
    }
}

OutputFile::~OutputFile() {
    // Standard output belongs to the process and stays open; after commit() the descriptor is -1
    // and nothing is left to close.
    if (descriptor_ >= 0 && descriptor_ != STDOUT_FILENO) close(descriptor_);
    if (!temporary_.empty() && !committed_) unlink(temporary_.c_str());
}

void OutputFile::commit() {
    if (streams()) {
        committed_ = true;
        return;
    }
    // The data is flushed to disk before the rename, so that the final name is not given to
    // contents the disk has yet to receive.
    const bool written = fsync(descriptor_) == 0;
    const bool closed = close(descriptor_) == 0;
    // Cleared whether or not close succeeded, so the destructor cannot close a number that has
    // since been given to another file.
    descriptor_ = -1;
    // The rename replaces an existing target in one step. If anything fails, committed_ stays
    // false and the destructor removes the temporary file, leaving the target as it was.
    if (!written || !closed || rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw RenderError("cannot write " + path_.string() + ": " + reason());
    }
    committed_ = true;
}

void writeAll(int descriptor, const void* bytes, std::size_t size, const std::filesystem::path& path) {
    const auto* next = static_cast<const char*>(bytes);
    while (size > 0) {
        // write may take fewer bytes than asked, as pipes often do, so the loop moves on by what
        // was taken until nothing is left.
        const ssize_t written = write(descriptor, next, size);
        if (written < 0 && errno == EINTR) {
            stopIfInterrupted();
            continue;
        }
        if (written <= 0) throw RenderError("cannot write " + path.string() + ": " + reason());
        next += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeWholeFile(const std::filesystem::path& path, const void* bytes, std::size_t size) {
    // If writing throws, the destructor of file removes the temporary file and an existing target
    // keeps its old contents.
    OutputFile file(path);
    writeAll(file.descriptor(), bytes, size, path);
    file.commit();
}
