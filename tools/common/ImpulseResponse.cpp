// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImpulseResponse.h"

#include "AudioSource.h"
#include "ToolError.h"
#include "effect/CabinetResponses.h"

#include <algorithm>
#include <cmath>

namespace {

// Cabinets last milliseconds and halls seconds; longer is not a response.
constexpr int kMaxSeconds = 30;
// A response is recorded at most a little above full scale; a sample far
// beyond (1e30 from a broken converter) would make the output explode.
constexpr double kMaxMagnitude = 1000.0;

std::vector<float> resampled(const std::vector<float>& response, int fromRate, int toRate,
                             const std::filesystem::path& path) {
    std::string problem;
    std::vector<float> out = ResampledResponse(response, fromRate, toRate, problem);
    if (!problem.empty()) throw ToolError("cannot resample impulse response " + path.string() + ": " + problem);
    return out;
}

}  // namespace

std::vector<std::vector<float>> loadImpulseResponse(const std::filesystem::path& path, int sampleRate,
                                                    int outputChannels, const char* channelsOption) {
    std::error_code error;
    // A FIFO or a device would block the read (or never end it).
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error))
        throw ToolError("impulse response " + path.string() + " is not a regular file");
    const std::unique_ptr<AudioSource> file = openAudioFile(path, DamagedInput::Refuse, "impulse response");
    const int channels = file->channels();
    if (channels > outputChannels) {
        throw UsageError(
            "impulse response " + path.string() + " has " + std::to_string(channels) + " channels and the output " +
            std::to_string(outputChannels) + ", so some would go unused; give a response with at most " +
            std::to_string(outputChannels) + " channels" +
            (channelsOption != nullptr ? std::string(" or ") + channelsOption + " " + std::to_string(channels)
                                       : std::string()));
    }
    if (file->frames() <= 0) throw ToolError("impulse response " + path.string() + " holds no samples");
    if (file->frames() > static_cast<std::int64_t>(kMaxSeconds) * file->sampleRate()) {
        throw ToolError("impulse response " + path.string() + " is longer than " + std::to_string(kMaxSeconds) + " s");
    }
    std::vector<double> interleaved(static_cast<std::size_t>(file->frames()) * channels);
    const std::int64_t frames = file->read(interleaved.data(), file->frames());
    if (frames <= 0) throw ToolError("impulse response " + path.string() + " holds no samples");
    // One such sample turns every output sample after it into one too.
    const auto unusable = std::find_if_not(interleaved.begin(), interleaved.begin() + frames * channels,
                                           [](double sample) { return std::isfinite(sample); });
    if (unusable != interleaved.begin() + frames * channels) {
        throw ToolError("impulse response " + path.string() +
                        " holds a sample that is not a number or infinite (frame " +
                        std::to_string((unusable - interleaved.begin()) / channels) + ")");
    }
    const auto absurd = std::find_if(interleaved.begin(), interleaved.begin() + frames * channels,
                                     [](double sample) { return std::abs(sample) > kMaxMagnitude; });
    if (absurd != interleaved.begin() + frames * channels) {
        throw ToolError("impulse response " + path.string() + " holds a sample of " + std::to_string(*absurd) +
                        " (frame " + std::to_string((absurd - interleaved.begin()) / channels) +
                        "), far beyond what a recorded response holds");
    }
    std::vector<std::vector<float>> responses(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        std::vector<float>& response = responses[static_cast<std::size_t>(c)];
        response.resize(static_cast<std::size_t>(frames));
        for (std::int64_t i = 0; i < frames; ++i) {
            response[static_cast<std::size_t>(i)] =
                static_cast<float>(interleaved[static_cast<std::size_t>(i * channels + c)]);
        }
        if (file->sampleRate() != sampleRate) response = resampled(response, file->sampleRate(), sampleRate, path);
    }
    return responses;
}
