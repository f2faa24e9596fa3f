// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiofile/ImpulseResponseFile.h"

#include "audiofile/SoundFileLength.h"
#include "audiofile/SoundFileOpen.h"
#include "effect/CabinetResponses.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// A response is recorded at most a little above full scale; a sample far
// beyond (1e30 from a broken converter) would make the output explode.
constexpr double kLoudestSample = 1000.0;

// What comes before the response's first sound is the recording's own delay
// (the converters', the distance to the microphone), which would only make
// the cabinet late. Anything 90 dB or more below the response's peak ahead
// of it is the noise floor of a 16-bit or better recording, inaudible in the
// convolution, and goes. The one sample before the onset stays: it holds the
// start of the rise below the threshold (a band-limited impulse's first
// sample before its peak), which costs one sample of delay to keep.
constexpr double kSilenceBelowPeak = 3.1622776601683795e-5;  // -90 dB

struct SoundFileCloser {
    void operator()(SNDFILE* sound) const { sf_close(sound); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

ImpulseResponseRefusal Refused(const std::filesystem::path& path, const std::string& why) {
    return {"impulse response " + path.string() + " " + why};
}

// Why the read ended where it did, when the file promised more or the
// decoder failed; empty when the file was whole.
std::string DamageOf(SNDFILE* sound, const SF_INFO& info, sf_count_t read) {
    if (sf_error(sound) != SF_ERR_NO_ERROR) return OneLine(sf_strerror(sound));
    const DeclaredLength declared = DeclaredLengthAccordingToLog(sound);
    if (!declared.cutShort.empty()) return declared.cutShort;
    if (declared.known && read < info.frames) return "its header promises " + std::to_string(info.frames) + " frames";
    return {};
}

// The first frame to keep: the one before the first sample above the
// silence threshold on any channel, so that the channels keep their timing.
std::size_t FirstKeptFrame(const std::vector<double>& interleaved, int channels, double peak) {
    const double threshold = peak * kSilenceBelowPeak;
    const auto onset = std::find_if(interleaved.begin(), interleaved.end(),
                                    [threshold](double sample) { return std::abs(sample) > threshold; });
    const auto frame = static_cast<std::size_t>(onset - interleaved.begin()) / static_cast<std::size_t>(channels);
    return frame == 0 ? 0 : frame - 1;
}

}  // namespace

ImpulseResponseRead ReadImpulseResponseFile(const std::filesystem::path& path, double sampleRate, int mostChannels) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return ImpulseResponseRefusal{"impulse response not found: " + path.string()};
    // A FIFO or a device would block the read (or never end it).
    if (!std::filesystem::is_regular_file(path, error)) return Refused(path, "is not a regular file");
    SF_INFO info{};
    const SoundFile sound(OpenSoundFile(path, SFM_READ, info));
    if (sound == nullptr)
        return ImpulseResponseRefusal{"cannot read impulse response " + path.string() + ": " +
                                      OneLine(sf_strerror(nullptr))};
    if (info.channels <= 0 || info.samplerate <= 0) return Refused(path, "has no channels or no sample rate");
    if (info.channels > mostChannels) {
        ImpulseResponseRefusal refusal =
            Refused(path, "has " + std::to_string(info.channels) + " channels; a cabinet takes one or two");
        refusal.channels = info.channels;
        return refusal;
    }
    if (info.frames <= 0) return Refused(path, "holds no samples");
    if (static_cast<double>(info.frames) > UserCabinetLongestSeconds * info.samplerate)
        return Refused(path, "is longer than " + std::to_string(static_cast<int>(UserCabinetLongestSeconds)) + " s");

    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<double> interleaved(static_cast<std::size_t>(info.frames) * channels);
    const sf_count_t read = std::max<sf_count_t>(0, sf_readf_double(sound.get(), interleaved.data(), info.frames));
    if (const std::string damage = DamageOf(sound.get(), info, read); !damage.empty())
        return Refused(path, "ends early, after " + std::to_string(read) + " frames: " + damage);
    interleaved.resize(static_cast<std::size_t>(read) * channels);
    if (interleaved.empty()) return Refused(path, "holds no samples");
    // One such sample turns every output sample after it into one too.
    const auto unusable =
        std::find_if_not(interleaved.begin(), interleaved.end(), [](double sample) { return std::isfinite(sample); });
    if (unusable != interleaved.end())
        return Refused(path, "holds a sample that is not a number or infinite (frame " +
                                 std::to_string(static_cast<std::size_t>(unusable - interleaved.begin()) / channels) +
                                 ")");
    const auto loudest = std::max_element(interleaved.begin(), interleaved.end(),
                                          [](double a, double b) { return std::abs(a) < std::abs(b); });
    const double peak = std::abs(*loudest);
    if (peak > kLoudestSample)
        return Refused(path, "holds a sample of " + std::to_string(*loudest) + " (frame " +
                                 std::to_string(static_cast<std::size_t>(loudest - interleaved.begin()) / channels) +
                                 "), far beyond what a recorded response holds");
    if (peak == 0) return Refused(path, "holds only silence");

    UserCabinet cabinet;
    cabinet.name = path.filename().string();
    cabinet.sampleRate = sampleRate;
    const std::size_t first = FirstKeptFrame(interleaved, info.channels, peak);
    const std::size_t frames = interleaved.size() / channels;
    for (std::size_t c = 0; c < channels; ++c) {
        std::vector<float> response(frames - first);
        for (std::size_t i = first; i < frames; ++i)
            response[i - first] = static_cast<float>(interleaved[i * channels + c]);
        if (info.samplerate != sampleRate) {
            std::string problem;
            response = ResampledResponse(response, info.samplerate, sampleRate, problem);
            if (!problem.empty())
                return ImpulseResponseRefusal{"cannot resample impulse response " + path.string() + ": " + problem};
        }
        cabinet.channels.push_back(std::move(response));
    }
    if (cabinet.channels.size() <= 2) {
        if (const std::string problem = UserCabinetProblem(cabinet); !problem.empty())
            return ImpulseResponseRefusal{"impulse response " + path.string() + ": " + problem};
    }
    return cabinet;
}
