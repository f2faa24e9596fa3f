// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap/ClapStreams.h"

namespace clapglue {

// An empty stream gives an empty vector, which differs from the nullopt that a missing read
// function or a failure gives.
std::optional<std::vector<unsigned char>> ReadWholeStream(const clap::IStream& stream, std::size_t limit) {
    if (stream.read == nullptr) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char block[512];
    for (;;) {
        const std::int64_t got = stream.read(&stream, block, sizeof block);
        if (got == 0) return bytes;
        // A count above the block size would make the insert read past the block. Negatives are
        // tested first because the cast would turn them into huge values.
        if (got < 0 || static_cast<std::uint64_t>(got) > sizeof block) return std::nullopt;
        // Tested before appending: with a limit of 1000, two reads of 512 fail at 1024, while
        // exactly 1000 bytes pass.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) return std::nullopt;
        bytes.insert(bytes.end(), block, block + got);
    }
}

bool WriteWholeStream(const clap::OStream& stream, const void* bytes, std::size_t size) {
    if (stream.write == nullptr) return false;
    const auto* next = static_cast<const unsigned char*>(bytes);
    // A size of zero succeeds without calling the stream.
    while (size > 0) {
        const std::int64_t written = stream.write(&stream, next, size);
        // A stream that takes nothing would be asked forever.
        if (written <= 0 || static_cast<std::uint64_t>(written) > size) return false;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace clapglue
