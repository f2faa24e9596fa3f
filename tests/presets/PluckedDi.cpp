// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluckedDi.h"

#include "NoiseSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr double PeakLevel = 0.5;
constexpr double NoteSeconds = 0.25;

struct Note {
    int midi;  // 0: a rest
    int sixteenths;
    double velocity;  // 0..1: harder picking is louder and brighter
};

// A minor-pentatonic phrase over two bars, ending on a held note.
constexpr auto Phrase = std::to_array<Note>({
    {64, 2, 0.8},
    {67, 2, 0.7},
    {69, 2, 0.9},
    {71, 1, 0.6},
    {69, 1, 0.6},
    {67, 2, 0.8},
    {64, 2, 0.7},
    {62, 2, 0.9},
    {0, 2, 0},
    {57, 2, 1.0},
    {60, 2, 0.8},
    {62, 2, 0.7},
    {64, 8, 1.0},
});

// Another seed than the demo riff's, so the two DIs share no noise.
constexpr std::uint32_t NoiseSeed = 0x6b8b4567u;

// One plucked note added into out from frame start on. The pick is a short
// bright burst: the excitation is noise through a one-pole low-pass whose
// opening follows the velocity, plus a click of a few samples.
void AddPluck(std::vector<double>& out, std::size_t start, std::size_t length, const Note& note, NoiseSource& noise) {
    const double frequency = 440.0 * std::pow(2.0, (note.midi - 69) / 12.0);
    const auto period = static_cast<std::size_t>(PluckedDiSampleRate / frequency);
    std::vector<double> line(period);
    const double brightness = 0.3 + 0.6 * note.velocity;
    double smoothed = 0;
    for (double& sample : line) {
        smoothed += brightness * (noise.next() - smoothed);
        sample = smoothed * note.velocity;
    }
    // Where the pick strikes along the string: a comb notch at 1/8 of it.
    const std::size_t pickPoint = std::max<std::size_t>(1, period / 8);
    for (std::size_t i = period; i-- > pickPoint;) line[i] -= line[i - pickPoint];

    constexpr double Loss = 0.996;  // how much each round keeps
    constexpr std::size_t ClickFrames = 24;
    std::size_t position = 0;
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
        const std::size_t next = (position + 1) % period;
        const double value = line[position];
        line[position] = Loss * 0.5 * (value + line[next]);
        position = next;
        const double click = i < ClickFrames ? 0.6 * note.velocity * (1.0 - double(i) / ClickFrames) : 0.0;
        // The note is damped at its end rather than cut, as a lifted finger does.
        const double release = i + 2400 > length ? double(length - i) / 2400.0 : 1.0;
        out[start + i] += (value + click) * release;
    }
}

}  // namespace

std::vector<float> SynthesisePluckedDi() {
    const auto sixteenth = static_cast<std::size_t>(NoteSeconds / 2 * PluckedDiSampleRate);
    std::size_t total = 0;
    for (const Note& note : Phrase) total += note.sixteenths * sixteenth;
    std::vector<double> mix(total + PluckedDiSampleRate / 2, 0.0);
    NoiseSource noise(NoiseSeed);
    std::size_t at = 0;
    for (const Note& note : Phrase) {
        const std::size_t length = note.sixteenths * sixteenth;
        // Each note rings a little into the next, as a string does until the next pick stops it.
        if (note.midi != 0) AddPluck(mix, at, length + sixteenth / 2, note, noise);
        at += length;
    }
    // The pickup and body: a gentle low-pass at about 5 kHz.
    double state = 0;
    const double coefficient = 1.0 - std::exp(-2.0 * 3.141592653589793 * 5000.0 / PluckedDiSampleRate);
    double peak = 0;
    for (double& sample : mix) {
        state += coefficient * (sample - state);
        sample = state;
        peak = std::max(peak, std::abs(sample));
    }
    std::vector<float> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) samples[i] = static_cast<float>(mix[i] * PeakLevel / peak);
    return samples;
}
