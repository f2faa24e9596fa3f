#include "CabinetLoad.h"

#include "LiveCabinet.h"

#include <algorithm>
#include <chrono>

namespace {

// Half a second of audio says what a response costs, and a response that
// takes more than the time it plays is judged within a second.
constexpr double MeasuredSeconds = 0.5;
constexpr std::chrono::seconds LongestMeasurement{1};

}  // namespace

double MeasureCabinetLoad(const std::vector<std::vector<float>>& responses, std::uint32_t frames, double sampleRate) {
    if (responses.empty() || frames == 0 || sampleRate <= 0) return 0;
    LiveCabinet cabinet;
    cabinet.Use(responses, frames);
    std::vector<float> left(frames, 0.25f), right(frames, 0.25f);
    cabinet.Process(left.data(), right.data(), frames);  // takes the convolver over
    const auto blocks = std::max<std::size_t>(4, static_cast<std::size_t>(MeasuredSeconds * sampleRate / frames));
    const auto started = std::chrono::steady_clock::now();
    std::size_t played = 0;
    while (played < blocks && std::chrono::steady_clock::now() - started < LongestMeasurement) {
        // Fresh input each block: the output played back in would grow without bound.
        std::fill(left.begin(), left.end(), 0.25f);
        std::fill(right.begin(), right.end(), 0.25f);
        cabinet.Process(left.data(), right.data(), frames);
        ++played;
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return spent / (static_cast<double>(played * frames) / sampleRate);
}
