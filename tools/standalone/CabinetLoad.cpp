#include "CabinetLoad.h"

#include "LiveCabinet.h"
#include "effect/cabinet/PartitionedResponse.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

// Half a second of audio says what a response costs, and a response that
// takes more than the time it plays is judged within a second.
constexpr double MeasuredSeconds = 0.5;
constexpr std::chrono::seconds LongestMeasurement{1};
// The costliest blocks are those that complete one of the convolver's largest
// partitions; at least this many of them are played, and the block this far
// down the costliest counts, so that a block or two slowed by the rest of the
// machine does not.
constexpr std::size_t CountedBlock = 3;

}  // namespace

double MeasureCabinetLoad(const std::vector<std::vector<float>>& responses, std::uint32_t frames, double sampleRate) {
    if (responses.empty() || frames == 0 || sampleRate <= 0) return 0;
    LiveCabinet cabinet;
    cabinet.Use(responses, sampleRate);
    std::vector<float> left(frames, 0.25f), right(frames, 0.25f);
    cabinet.Process(left.data(), right.data(), frames);  // takes the response over
    const std::size_t period = (PartitionedResponse::kLargestPartition + frames - 1) / frames;
    const auto blocks = std::max(
        {CountedBlock * period, static_cast<std::size_t>(MeasuredSeconds * sampleRate / frames), CountedBlock});
    std::vector<double> seconds;
    seconds.reserve(blocks);
    const auto started = std::chrono::steady_clock::now();
    while (seconds.size() < blocks && std::chrono::steady_clock::now() - started < LongestMeasurement) {
        // Fresh input each block: the output played back in would grow without bound.
        std::fill(left.begin(), left.end(), 0.25f);
        std::fill(right.begin(), right.end(), 0.25f);
        const auto start = std::chrono::steady_clock::now();
        cabinet.Process(left.data(), right.data(), frames);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end(), std::greater<>());
    const double costliest = seconds[std::min(CountedBlock, seconds.size()) - 1];
    return costliest / (static_cast<double>(frames) / sampleRate);
}
