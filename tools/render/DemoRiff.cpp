// SPDX-License-Identifier: GPL-3.0-or-later
// Karplus-Strong plucked strings: a burst of noise circulates in a delay line
// one period long, and an averaging filter in the loop takes the highs out a
// little more on each round, as a real string loses them. The pick shapes
// the burst (brighter for harder strokes, a notch for the picking point),
// palm-muted notes lose energy faster and darker, and two soft resonances
// stand in for the guitar's body and pickup.
#include "DemoRiff.h"

#include "NoiseSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kTempo = 120.0;
constexpr double kSecondsPerEighth = 60.0 / kTempo / 2.0;
constexpr double kStrumSpread = 0.008;  // seconds between strings of a downstroke
constexpr double kPeakLevel = 0.5;

// MIDI note numbers of the power chords (root, fifth, octave).
struct Chord {
    std::array<int, 3> notes;
    int count;
};
constexpr Chord kE5{{40, 47, 52}, 3};
constexpr Chord kG5{{43, 50, 55}, 3};
constexpr Chord kA5{{45, 52, 57}, 3};
constexpr Chord kD5{{50, 57, 62}, 2};
constexpr Chord kC5{{48, 55, 60}, 2};
constexpr Chord kB5{{47, 54, 59}, 2};
constexpr Chord kLowE{{40, 0, 0}, 1};

struct Stroke {
    const Chord* chord;  // null: a rest
    bool muted;
    int eighths;  // length
};

// Four bars of 4/4 in E: palm-muted chugs answered by open chords, ending on
// a ringing E5.
constexpr std::array<Stroke, 27> kRiff = {{
    {&kLowE, true, 1}, {&kLowE, true, 1},   {&kE5, false, 1},  {&kLowE, true, 1}, {&kLowE, true, 1}, {&kG5, false, 1},
    {&kLowE, true, 1}, {&kA5, false, 1},    {&kLowE, true, 1}, {&kLowE, true, 1}, {&kE5, false, 1},  {&kLowE, true, 1},
    {&kD5, false, 2},  {&kC5, false, 1},    {&kB5, false, 1},  {&kLowE, true, 1}, {&kLowE, true, 1}, {&kE5, false, 1},
    {&kLowE, true, 1}, {&kLowE, true, 1},   {&kG5, false, 1},  {&kLowE, true, 1}, {&kA5, false, 1},  {&kLowE, true, 1},
    {&kLowE, true, 1}, {nullptr, false, 1}, {&kE5, false, 5},
}};

// The demo's noise starts here every time, so the riff is always the same.
constexpr std::uint32_t kNoiseSeed = 0x6a09e667u;

double noteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Pluck {
    int note;
    double startSeconds;
    double lengthSeconds;
    double velocity;  // 0..1
    bool muted;
};

// One plucked string added into out, from its start to its release.
void addPluck(const Pluck& pluck, NoiseSource& noise, std::vector<double>& out) {
    const double rate = kDemoSampleRate;
    const int period = std::max(2, static_cast<int>(std::lround(rate / noteFrequency(pluck.note) - 0.5)));
    // Pick: noise through a one-pole low-pass (harder is brighter), then a
    // notch from the picking point an eighth of the string from the bridge.
    std::vector<double> loop(static_cast<std::size_t>(period));
    const double brightness = 0.35 + 0.5 * pluck.velocity;
    double smoothed = 0.0;
    for (double& sample : loop) {
        smoothed += brightness * (noise.next() - smoothed);
        sample = smoothed;
    }
    const int pickOffset = std::max(1, period / 8);
    std::vector<double> excitation(loop);
    for (int i = 0; i < period; ++i) excitation[i] = loop[i] - loop[(i + pickOffset) % period];
    loop = excitation;

    // Loop filter: averaging two neighbours, with a loss per round that gives
    // open strings a long ring and muted ones a short thud.
    const double loss = pluck.muted ? 0.982 : 0.9985;
    const double darkening = pluck.muted ? 0.75 : 0.5;  // weight of the older neighbour
    const double release = 0.012;
    const auto start = static_cast<std::size_t>(pluck.startSeconds * rate);
    const auto held = static_cast<std::size_t>(pluck.lengthSeconds * rate);
    const auto total = held + static_cast<std::size_t>(release * rate);
    std::size_t position = 0;
    double previous = 0.0;
    for (std::size_t n = 0; n < total && start + n < out.size(); ++n) {
        const double current = loop[position];
        const double next = loss * ((1.0 - darkening) * current + darkening * previous);
        previous = current;
        loop[position] = next;
        position = (position + 1) % loop.size();
        const double fade = n < held ? 1.0 : 1.0 - static_cast<double>(n - held) / (release * rate);
        out[start + n] += pluck.velocity * fade * current;
    }
}

// A two-pole resonance (band-pass) at frequency with the given quality.
class Resonance {
public:
    Resonance(double frequency, double quality) {
        const double omega = 2.0 * std::numbers::pi * frequency / kDemoSampleRate;
        const double alpha = std::sin(omega) / (2.0 * quality);
        const double norm = 1.0 + alpha;
        b0_ = alpha / norm;
        a1_ = -2.0 * std::cos(omega) / norm;
        a2_ = (1.0 - alpha) / norm;
    }
    double process(double x) {
        const double y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

void shapeBodyAndPickup(std::vector<double>& signal) {
    Resonance body(110.0, 1.5);
    Resonance pickup(2800.0, 1.2);
    for (double& sample : signal) sample += 0.6 * body.process(sample) + 0.35 * pickup.process(sample);
}

}  // namespace

std::vector<float> synthesiseDemoRiff() {
    int eighths = 0;
    for (const Stroke& stroke : kRiff) eighths += stroke.eighths;
    const double seconds = eighths * kSecondsPerEighth + 0.5;  // a little room for the last ring
    std::vector<double> signal(static_cast<std::size_t>(seconds * kDemoSampleRate), 0.0);

    NoiseSource noise(kNoiseSeed);
    int position = 0;
    for (const Stroke& stroke : kRiff) {
        if (stroke.chord != nullptr) {
            const double accent = position % 4 == 0 ? 1.0 : 0.8;
            for (int string = 0; string < stroke.chord->count; ++string) {
                const Pluck pluck{stroke.chord->notes[string], position * kSecondsPerEighth + string * kStrumSpread,
                                  stroke.eighths * kSecondsPerEighth - string * kStrumSpread,
                                  accent * (stroke.muted ? 0.9 : 0.75), stroke.muted};
                addPluck(pluck, noise, signal);
            }
        }
        position += stroke.eighths;
    }
    shapeBodyAndPickup(signal);

    double peak = 0.0;
    for (double sample : signal) peak = std::max(peak, std::abs(sample));
    const double scale = peak > 0.0 ? kPeakLevel / peak : 0.0;
    std::vector<float> samples(signal.size());
    std::transform(signal.begin(), signal.end(), samples.begin(),
                   [scale](double s) { return static_cast<float>(s * scale); });
    return samples;
}
