#include "vst3/Vst3Stream.h"

#include <algorithm>

namespace vst3glue {

bool WriteWhole(vst3::IBStream* stream, const std::vector<unsigned char>& bytes) {
    if (stream == nullptr) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        vst3::int32 written = 0;
        // Capped at 1 MiB so the size fits an int32: 2.5 MiB are offered as 1, 1 and 0.5.
        const auto count = static_cast<vst3::int32>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        // A write of zero bytes is a failure too, or the loop would never end.
        if (stream->write(const_cast<unsigned char*>(bytes.data() + done), count, &written) != vst3::kResultOk ||
            written <= 0 || written > count)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::optional<std::vector<unsigned char>> ReadToEnd(vst3::IBStream* stream, std::size_t limit) {
    if (stream == nullptr) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char piece[1024];
    for (;;) {
        vst3::int32 read = 0;
        const vst3::tresult result = stream->read(piece, static_cast<vst3::int32>(sizeof piece), &read);
        if (read < 0 || read > static_cast<vst3::int32>(sizeof piece)) return std::nullopt;
        // A stream that fails before giving anything is not an empty state.
        if (result != vst3::kResultOk && read == 0 && bytes.empty()) return std::nullopt;
        bytes.insert(bytes.end(), piece, piece + read);
        if (bytes.size() > limit) return std::nullopt;
        // Streams may hand over less than asked at a time (a byte, a few
        // dozen): only a read that gives nothing, or a failing one after
        // some bytes, is the end.
        if (read == 0 || result != vst3::kResultOk) break;
    }
    return bytes;
}

}  // namespace vst3glue
