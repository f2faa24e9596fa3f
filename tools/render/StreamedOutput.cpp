// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamedOutput.h"

#include "OutputFile.h"
#include "RenderError.h"

#include <exception>
#include <string>

namespace {

// Builds a WAV header byte by byte for output that cannot be rewound, and gives libsndfile
// callbacks that only write forward. streamedWavHeader supplies the bytes that go ahead of the
// samples and streamedWavSamples the matching headerless format, so both need the same format
// code. ForwardOnlyOutput passes itself to libsndfile as the user pointer, and its callbacks share
// position_ and abandoned_: writes advance the position until a seek is refused, after which they
// are swallowed.
constexpr std::uint32_t kUnknownSize = 0xffffffff;
constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;

// Appends the lowest byte first, so 18 with size 4 becomes 12 00 00 00 in hex. Bytes above size
// are dropped, and size must not exceed 4, the width of value.
void littleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The array type admits only four-character literals at compile time; their closing zero is not
// written.
void tag(std::vector<std::uint8_t>& bytes, const char (&text)[5]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
}

struct WavSamples {
    std::uint16_t formatTag;
    std::uint16_t bits;
};

WavSamples wavSamples(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
        return {kWavePcm, 16};
    case SF_FORMAT_PCM_24:
        return {kWavePcm, 24};
    case SF_FORMAT_PCM_32:
        return {kWavePcm, 32};
    case SF_FORMAT_FLOAT:
        return {kWaveFloat, 32};
    case SF_FORMAT_DOUBLE:
        return {kWaveFloat, 64};
    default:
        throw UsageError("a WAV stream is written as 16, 24 or 32-bit integer or float samples; give --format");
    }
}

}  // namespace

std::vector<std::uint8_t> streamedWavHeader(int format, int channels, int sampleRate) {
    const WavSamples samples = wavSamples(format);
    // Bytes per frame: 2 channels of 24 bits give 2 * 24 / 8 = 6, and at 48000 Hz a byte rate of
    // 288000 below.
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels) * samples.bits / 8;
    std::vector<std::uint8_t> header;
    tag(header, "RIFF");
    littleEndian(header, kUnknownSize, 4);
    tag(header, "WAVE");
    // Float samples need the format's extension size, even when it is 0.
    const bool extended = samples.formatTag != kWavePcm;
    tag(header, "fmt ");
    // The 18 counts the 16 bytes of fields below plus the two-byte extension size.
    littleEndian(header, extended ? 18 : 16, 4);
    littleEndian(header, samples.formatTag, 2);
    littleEndian(header, static_cast<std::uint32_t>(channels), 2);
    littleEndian(header, static_cast<std::uint32_t>(sampleRate), 4);
    littleEndian(header, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    littleEndian(header, blockAlign, 2);
    littleEndian(header, samples.bits, 2);
    if (extended) littleEndian(header, 0, 2);
    tag(header, "data");
    littleEndian(header, kUnknownSize, 4);
    return header;
}

int streamedWavSamples(int format) { return SF_FORMAT_RAW | (format & SF_FORMAT_SUBMASK) | SF_ENDIAN_LITTLE; }

SNDFILE* ForwardOnlyOutput::open(SF_INFO& info) {
    // The last argument comes back as self in every callback, so this object must outlive the
    // returned handle.
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    return sf_open_virtual(&io, SFM_WRITE, &info, this);
}

sf_count_t ForwardOnlyOutput::length(void* self) { return static_cast<ForwardOnlyOutput*>(self)->position_; }

sf_count_t ForwardOnlyOutput::seek(sf_count_t offset, int whence, void* self) {
    auto& output = *static_cast<ForwardOnlyOutput*>(self);
    // SEEK_CUR and SEEK_END are treated alike, because the current position is also the end.
    const sf_count_t target = whence == SEEK_SET ? offset : output.position_ + offset;
    if (target == output.position_ && !output.abandoned_) return target;
    output.abandoned_ = true;
    return -1;
}

sf_count_t ForwardOnlyOutput::read(void*, sf_count_t, void*) { return 0; }

sf_count_t ForwardOnlyOutput::write(const void* from, sf_count_t count, void* self) {
    auto& output = *static_cast<ForwardOnlyOutput*>(self);
    // Claiming the full count keeps libsndfile from reporting an error for bytes dropped on
    // purpose.
    if (output.abandoned_) return count;
    // libsndfile calls through C: a failure is answered as a short write,
    // which it reports as its own error.
    try {
        writeAll(output.descriptor_, from, static_cast<std::size_t>(count), output.path_);
    } catch (const std::exception&) {
        return 0;
    }
    output.position_ += count;
    return count;
}

sf_count_t ForwardOnlyOutput::tell(void* self) { return static_cast<ForwardOnlyOutput*>(self)->position_; }
