// Where the tool's output goes, and how it gets there without ever replacing
// what it was not asked to:
// - "-" is standard output, written straight through;
// - a symbolic link is followed (however many there are) and its target
//   written, the link kept;
// - a character device or FIFO is written straight through, never replaced;
// - a regular file, new or existing, is written as a temporary file beside
//   it and renamed into place when complete, keeping an existing file's
//   permissions (and its owner, where allowed), so a failed or interrupted
//   run leaves nothing half-written behind.
#pragma once

#include <filesystem>
#include <string>

class OutputFile {
public:
    // Throws RenderError when the target cannot be written (a directory, a
    // missing directory, no permission ...). Opening a FIFO waits for its
    // reader; an interrupting signal ends the wait with RenderError.
    explicit OutputFile(const std::filesystem::path& path);
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int descriptor() const { return descriptor_; }
    // Written straight through (standard output, a device, a FIFO): the
    // output cannot be sought back into, and nothing is renamed.
    bool streams() const { return temporary_.empty(); }
    bool isStandardOutput() const { return path_ == "-"; }
    const std::filesystem::path& path() const { return path_; }
    // Completes the file: renames a temporary file into place.
    void commit();

private:
    void openStream(const std::filesystem::path& target);
    void openTemporary(const std::filesystem::path& target, bool exists);

    std::filesystem::path path_;    // as the user gave it
    std::filesystem::path target_;  // where the bytes end up
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// The final target of path, every symbolic link followed; path itself when
// it is no link. Throws RenderError for a loop.
std::filesystem::path followLinks(const std::filesystem::path& path);

// Whether path would be written straight through ("-", or after links a
// character device or FIFO) rather than as a file renamed into place. Throws
// UsageError for what cannot be written at all (a directory, a socket ...).
bool writesAsStream(const std::filesystem::path& path);

// Throws UsageError when output names the same file as input (through a link
// or another name), before either is opened.
void refuseSameFile(const std::filesystem::path& input, const std::filesystem::path& output);

// Writes bytes to path through an OutputFile.
void writeWholeFile(const std::filesystem::path& path, const void* bytes, std::size_t size);
