/*
 * Writes go to a hidden temporary file beside the target, which commit() syncs, closes and renames
 * into place. Until that rename succeeds, the destructor removes the temporary file, so an
 * exception on the way needs no cleanup by the caller.
 */
#include "AtomicFile.h"

#include "RenderError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string reason() { return std::strerror(errno); }

mode_t defaultFileMode() {
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
    // 0644, where mkstemp creates 0600.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target) : target_(target) {
    std::error_code error;
    if (std::filesystem::is_directory(target, error)) throw RenderError("cannot write " + target.string() + ": it is a directory");
    // A bare file name has no parent path, hence the current directory.
    const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (directory / ("." + target.filename().string() + ".partial-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = mkstemp(name.data());
    if (descriptor_ < 0) throw RenderError("cannot write " + target.string() + ": " + reason());
    temporary_ = name.data();
}

AtomicFile::~AtomicFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!committed_) unlink(temporary_.c_str());
}

void AtomicFile::commit() {
    const bool written = fchmod(descriptor_, defaultFileMode()) == 0 && fsync(descriptor_) == 0;
    const bool closed = close(descriptor_) == 0;
    // Cleared before the throw below, so the destructor does not close the descriptor twice.
    descriptor_ = -1;
    if (!written || !closed || rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw RenderError("cannot write " + target_.string() + ": " + reason());
    }
    committed_ = true;
}

void writeFileAtomically(const std::filesystem::path& path, const void* bytes, std::size_t size) {
    AtomicFile file(path);
    const auto* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = write(file.descriptor(), next, size);
        // An interrupted call is repeated; a short write advances by what was taken.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw RenderError("cannot write " + path.string() + ": " + reason());
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    file.commit();
}
