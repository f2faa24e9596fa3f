// SPDX-License-Identifier: GPL-3.0-or-later
// A render through lv2apply, with port values equal to the display values of
// a grombler-render (VST 2.x) render, is bit for bit that render, at every
// oversampling setting: both formats run the same core the same way.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "BundlePath.h"
#include "ChildProcess.h"
#include "ScratchDirectory.h"
#include "lv2/Lv2Identity.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = kRate / 2;

// grombler-render takes a value in display units as the middle of the
// normalised stretch that displays it. That lands a step or two beside the
// displayed value for the two sliders with steps of 0.00001, and on 0.998 for
// Gain 1.00 (the stretch ends at the maximum); those are given as the exact
// normalised values of their display values instead.
struct Setting {
    const char* what;
    std::vector<std::string> vstParameters;                  // grombler-render -p
    std::vector<std::pair<std::string, std::string>> ports;  // lv2apply -c
};

const Setting kSettings[] = {
    {"Off, 7 stages",
     {"Oversample=Off", "Gain=0.6", "Stages=7", "Output=-6", "Input HP Cutoff=@0.25", "Bass=0.3"},
     {{"oversample", "0"}, {"gain", "0.6"}, {"stages", "7"}, {"output", "-6"}, {"hp_cutoff", "25"}, {"bass", "0.3"}}},
    {"2x, 5 stages",
     {"Oversample=2x", "Gain=0.35", "Stages=5", "Treble=0.8", "Input HP Resonance=@0.6875"},
     {{"oversample", "1"}, {"gain", "0.35"}, {"stages", "5"}, {"treble", "0.8"}, {"hp_resonance", "6"}}},
    {"4x, 10 stages",
     {"Oversample=4x", "Gain=@1", "Stages=10", "Midddle=0.7", "Output=3.5"},
     {{"oversample", "2"}, {"gain", "1"}, {"stages", "10"}, {"middle", "0.7"}, {"output", "3.5"}}},
    {"8x, defaults but bass and output",
     {"Oversample=8x", "Bass=0.9", "Output=-12.5"},
     {{"oversample", "3"}, {"bass", "0.9"}, {"output", "-12.5"}}},
};

// A decaying two-note chord with a little noise, different on the right.
void writeTestSignal(const std::filesystem::path& path) {
    std::vector<float> samples(2 * kFrames);
    std::uint32_t noise = 12345;
    for (int i = 0; i < kFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        for (int c = 0; c < 2; ++c) {
            noise = noise * 1664525u + 1013904223u;
            const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02;
            const double chord = std::sin(2 * 3.141592653589793 * (82.41 + 30.0 * c) * t) +
                                 0.5 * std::sin(2 * 3.141592653589793 * 123.47 * t);
            samples[2 * i + c] = static_cast<float>(0.6 * std::exp(-3.0 * t) * chord + hiss);
        }
    }
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = kRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_writef_float(file, samples.data(), kFrames);
    sf_close(file);
}

std::vector<float> readSamples(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
        return {};
    }
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

TEST(Lv2RenderMatch, Lv2applyRenderIsTheVst2RenderBitForBit) {
    const ScratchDirectory scratch;
    const BundlePath bundles;
    writeTestSignal(scratch / "in.wav");
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.what);
        std::vector<std::string> vst = {RENDER_BINARY, (scratch / "in.wav").string(), "-o",
                                        (scratch / "vst.wav").string()};
        for (const std::string& parameter : setting.vstParameters) {
            vst.insert(vst.end(), {"-p", parameter});
        }
        const ProgramResult vstRun = runProgram(vst);
        ASSERT_EQ(vstRun.exitCode, 0) << vstRun.out << vstRun.err;

        std::vector<std::string> lv2 = {LV2APPLY, "-i", (scratch / "in.wav").string(), "-o",
                                        (scratch / "lv2.wav").string()};
        for (const auto& [symbol, value] : setting.ports) {
            lv2.insert(lv2.end(), {"-c", symbol, value});
        }
        lv2.emplace_back(lv2glue::kPluginUri);
        const ProgramResult lv2Run = runProgram(lv2, {bundles.variable()});
        ASSERT_EQ(lv2Run.exitCode, 0) << lv2Run.out << lv2Run.err;

        const std::vector<float> expected = readSamples(scratch / "vst.wav");
        const std::vector<float> actual = readSamples(scratch / "lv2.wav");
        ASSERT_EQ(actual.size(), expected.size());
        ASSERT_EQ(actual.size(), 2u * kFrames);
        std::size_t firstDifference = actual.size();
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (std::memcmp(&actual[i], &expected[i], sizeof(float)) != 0) {
                firstDifference = i;
                break;
            }
        }
        EXPECT_EQ(firstDifference, actual.size()) << "first different sample " << firstDifference << ": lv2 "
                                                  << actual[firstDifference] << ", vst " << expected[firstDifference];
        // A silent render would match trivially.
        float peak = 0.0f;
        for (float sample : actual) {
            peak = std::max(peak, std::fabs(sample));
        }
        EXPECT_GT(peak, 0.01f);
    }
}

}  // namespace
