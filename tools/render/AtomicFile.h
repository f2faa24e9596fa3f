// A file that appears under its name only when complete: written as a
// temporary file in the same directory and renamed over the target at the
// end, so a failed or interrupted run leaves nothing half-written behind.
#pragma once

#include <filesystem>

class AtomicFile {
public:
    // Creates the temporary file; throws RenderError when the directory
    // cannot take it.
    explicit AtomicFile(const std::filesystem::path& target);
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int descriptor() const { return descriptor_; }
    // Gives the file the usual permissions and moves it to its name.
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// Writes bytes to path through an AtomicFile.
void writeFileAtomically(const std::filesystem::path& path, const void* bytes, std::size_t size);
