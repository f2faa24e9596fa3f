// Bypass as hosts expect it: the output becomes the input delayed by the
// current latency, each channel on its own, so a bypassed track stays aligned
// with the others and keeps its stereo image, and the
// switch is a short crossfade, so it never clicks. The effect keeps running
// underneath, so leaving bypass fades back into a settled signal.
#pragma once

#include <array>
#include <cstdint>

class BypassMix {
public:
    // The longest delay the dry signal can be given, in samples.
    static constexpr std::uint32_t MaxDelay = 16;
    // The channels the dry signal is kept for, one input to each output.
    static constexpr std::uint32_t Channels = 2;
    // The crossfade's length: about 5 ms at 48 kHz.
    static constexpr std::uint32_t RampFrames = 256;
    // The most frames Mix takes at once.
    static constexpr std::uint32_t ChunkFrames = 256;

    void SetBypassed(bool bypassed) { target = bypassed; }
    bool Bypassed() const { return target; }
    // Whether the output is the effect's alone and will stay so: then the
    // output needs no mixing and only the input's tail is remembered.
    bool EffectOnly() const { return !target && position == 0; }
    // A clean start, as a fresh mix has it: no crossfade under way (the
    // switch keeps its setting) and silence before the input to come.
    void Restart();

    // The input of frames to come (at most ChunkFrames) on each of the
    // Channels, read before the effect may overwrite it where a host
    // processes in place.
    template <typename Sample>
    void TakeDry(const Sample* const* inputs, std::uint32_t frames);
    // Mixes the dry input last taken, delayed by `delay` samples, into the
    // effect's output of the same frames and channels, and moves the
    // crossfade on; the mix is computed at the host's precision.
    template <typename Sample>
    void Mix(Sample* const* outputs, std::uint32_t delay);
    // Remembers the tail of input that the effect alone processed.
    template <typename Sample>
    void RememberTail(const Sample* const* inputs, std::uint32_t frames);

private:
    bool target = false;
    // How far the crossfade has got towards the dry signal, 0..RampFrames.
    std::uint32_t position = 0;
    // The last MaxDelay input samples before the current ones, oldest first;
    // kept as doubles, which hold a host's samples of either precision exactly.
    std::array<std::array<double, MaxDelay>, Channels> history{};
    std::array<std::array<double, ChunkFrames>, Channels> dry{};
    std::uint32_t dryFrames = 0;
};
