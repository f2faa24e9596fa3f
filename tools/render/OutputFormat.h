// SPDX-License-Identifier: GPL-3.0-or-later
// The output's container and sample type. The container is named by the
// output's extension (or --container) among every container the linked
// libsndfile can write; the sample type follows the input unless asked
// otherwise, and when the container cannot hold it, or the input's type is
// no type for a render (8-bit, companded, lossy), the nearest sensible one is
// chosen and the choice explained.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

enum class SampleType { SameAsInput, Float, Pcm24, Pcm16 };

struct Container {
    std::string name;  // the extension that names it: "wav", "flac", "opus" ...
    int format;        // libsndfile major format, with the codec for lossy ones
    bool streams;      // can be written to a pipe or device, front to back
};

// Every container the linked libsndfile can write, sorted by name.
const std::vector<Container>& writableContainers();
// "aiff, au, caf, ..." for messages.
std::string containerChoices();
std::string streamingContainerChoices();

// The container named by --container (name given) or else by the output's
// extension; a stream without an extension gets AU. Throws UsageError for an
// unknown or missing name, listing the choices, and for a container that
// cannot be streamed when the output is a stream. Only containers a file can
// really be written in are offered.
const Container& outputContainer(const std::string& name, const std::filesystem::path& output, bool stream);

struct OutputFormat {
    int format = 0;    // libsndfile format code
    std::string note;  // why the sample type is not the input's; empty when it is
};

// Throws UsageError when the container cannot hold an explicitly requested
// type, the channel count or the sample rate (also when it would store the
// file at another rate).
OutputFormat chooseOutputFormat(const Container& container, int inputFormat, SampleType requested, int channels,
                                int sampleRate);

// "16-bit integer", "32-bit float", "Opus" ...
std::string sampleTypeName(int format);
// Integer sample types clip at full scale.
bool clipsAtFullScale(int format);
// Lossy codecs (Vorbis, Opus, MPEG) carry samples beyond full scale, but
// decoders to integer samples clip them.
bool isLossy(int format);
