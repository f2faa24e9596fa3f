// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tool's output goes, and how it gets there without ever replacing
// what it was not asked to:
// - "-" is standard output, written straight through, and so is any name
//   the kernel resolves to a pipe or device (/dev/stdout, /proc/self/fd/N);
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
#include <vector>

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

// A file the command line names, with what it is for ("input file",
// "impulse response", "preset output" ...) for messages.
struct NamedFile {
    std::string role;
    std::filesystem::path path;
};

// Throws UsageError when any output names the same file as any input
// (through a link or another name), so that nothing is written over what is
// still to be read. "-" (standard input or output) is never a file here.
void refuseOverwritingInputs(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);
// Throws UsageError when two outputs would end up in the same file (the
// preset saved where the audio goes), so that neither silently replaces the
// other. Streams (standard output, devices, FIFOs) may be shared.
void refuseSharedOutputs(const std::vector<NamedFile>& outputs);

// Whether path is where standard output goes ("-", /dev/stdout, or the very
// file or pipe standard output is), so that nothing else is printed there.
bool isStandardOutput(const std::filesystem::path& path);

// Writes every byte to descriptor, going on after a signal that does not
// stop the render; throws RenderError naming path when the write fails.
void writeAll(int descriptor, const void* bytes, std::size_t size, const std::filesystem::path& path);

// Writes bytes to path through an OutputFile.
void writeWholeFile(const std::filesystem::path& path, const void* bytes, std::size_t size);
