// SPDX-License-Identifier: GPL-3.0-or-later
// What the host sees of a fresh instance: identity, parameters, texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect/TTavrinEffect.h"

namespace {

// Pins what a host reads from a newly constructed effect: identity texts, the slider list with
// ranges and options, and the text shown for a value. Two numberings run through the tests, the
// host's parameter position and the slider number, and SliderInfos links them through Index.
// SliderValues is addressed by slider number, while SliderFromNormalized and SliderDisplayText
// take the host position.
TEST(EffectDeclaration, IdentityTexts) {
    TTavrinEffect effect;
    EXPECT_EQ(effect.Description, "Grombler (Guitar Preamp)");
    EXPECT_EQ(effect.ProductName, "Grombler");
    EXPECT_EQ(effect.ProgramName, "Grombler");
    EXPECT_EQ(effect.VendorName, "vornak");
    EXPECT_EQ(effect.VendorVersion, 1000);
    EXPECT_EQ(effect.UniqueId, 0x474D3130) << "'G' 'M' '1' '0', first character most significant";
    EXPECT_EQ(effect.ChannelCount, 2);
}

struct DeclaredSlider {
    // Differs from the row position once numbers are skipped: row 5 is slider 11.
    int sliderNumber;
    const char* name;
    const char* label;
    double defaultValue, min, max, step;
    // Empty for sliders shown as a number; otherwise one text per step, starting at the minimum.
    std::vector<std::string> options;
};

// Row position is the host parameter number.
const DeclaredSlider kDeclaredSliders[] = {
    {1, "Input HP Cutoff", "", 50, 0, 100, 0.00001, {}},
    {2, "Input HP Resonance", "dB", 0, -16, 16, 0.00001, {}},
    {3, "Gain", "", 1, 0.1, 1, 0.001, {}},
    {4, "Stages", "", 9, 5, 10, 1, {}},
    {5, "Standby", "", 1, 0, 1, 1, {"Standby", "ON"}},
    {11, "Bass", "", 0.5, 0, 1, 0.01, {}},
    {13, "Midddle", "", 0.5, 0, 1, 0.01, {}},
    {15, "Treble", "", 0.5, 0, 1, 0.01, {}},
    {16, "Output", "dB", 0, -24, 24, 0.5, {}},
    {20, "Oversample", "", 3, 0, 3, 1, {"Off", "2x", "4x", "8x"}},
    {21, "Cabinet", "", 0, 0, 1, 1, {"Off", "On"}},
    {22,
     "Cabinet Type",
     "",
     0,
     0,
     5,
     1,
     {"1x12 Open Back", "2x12", "4x12 Closed Back", "1x15 Bass", "1x10 Bright", "User"}},
    {23, "Cabinet Level", "dB", 0, -24, 24, 0.5, {}},
};

TEST(EffectDeclaration, SlidersInHostOrder) {
    TTavrinEffect effect;
    // Stops the test on a different count, because the loop below indexes SliderInfos by table
    // row.
    ASSERT_EQ(effect.SliderInfos.size(), std::size(kDeclaredSliders));
    for (size_t parameter = 0; parameter < std::size(kDeclaredSliders); ++parameter) {
        const DeclaredSlider& want = kDeclaredSliders[parameter];
        const SliderInfo& got = effect.SliderInfos[parameter];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.Index, want.sliderNumber);
        EXPECT_EQ(got.Name, want.name);
        EXPECT_EQ(got.Label, want.label);
        EXPECT_EQ(got.BoundVariable, nullptr);
        EXPECT_EQ(got.Default, want.defaultValue);
        EXPECT_EQ(got.Min, want.min);
        EXPECT_EQ(got.Max, want.max);
        EXPECT_EQ(got.Step, want.step);
        EXPECT_EQ(got.Options, want.options);
        // Checked without a reset or initialisation, so construction alone must have stored the
        // defaults.
        EXPECT_EQ(effect.SliderValues[want.sliderNumber], want.defaultValue);
    }
}

TEST(EffectDeclaration, UndeclaredSliderNumbersStayZero) {
    TTavrinEffect effect;
    // Covers the gaps between declared numbers as well as 0 and numbers beyond the last declared
    // slider, 23.
    for (int number : {0, 6, 7, 8, 9, 10, 12, 14, 17, 18, 19, 24, 64, 127})
        EXPECT_EQ(effect.SliderValues[number], 0) << "slider " << number;
}

struct DisplayCase {
    // The host position; 9 means Oversample, slider 20.
    int parameter;
    double value;
    const char* text;
};

class EffectDisplayText : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(EffectDisplayText, ShowsOptionOrTwoDecimals) {
    TTavrinEffect effect;
    const DisplayCase& c = GetParam();
    // The value goes in by slider number but the text is asked for by host position, so Index has
    // to translate.
    effect.SliderValues[effect.SliderInfos[c.parameter].Index] = c.value;
    EXPECT_EQ(effect.SliderDisplayText(c.parameter), c.text);
}

// Whether a slider has options decides the form: Oversample at 1 reads 2x, while Stages at 9 reads
// 9.00 although its step is a whole number.
INSTANTIATE_TEST_SUITE_P(Parameters, EffectDisplayText,
                         ::testing::Values(DisplayCase{4, 1, "ON"}, DisplayCase{4, 0, "Standby"},
                                           DisplayCase{9, 0, "Off"}, DisplayCase{9, 1, "2x"}, DisplayCase{9, 2, "4x"},
                                           DisplayCase{9, 3, "8x"}, DisplayCase{2, 1, "1.00"},
                                           DisplayCase{8, -16, "-16.00"}, DisplayCase{0, 50, "50.00"},
                                           DisplayCase{3, 9, "9.00"}));

TEST(EffectDeclaration, HostParameterFiveIsBass) {
    TTavrinEffect effect;
    // Slider 5 is set to 0 first so that a mix-up of position 5 with slider 5 would show as a 1
    // there.
    effect.SliderFromNormalized(4, 0);  // Standby
    effect.SliderFromNormalized(5, 1);  // Bass, slider 11
    EXPECT_EQ(effect.SliderValues[5], 0);
    EXPECT_EQ(effect.SliderValues[11], 1);
    EXPECT_EQ(effect.SliderValues[6], 0);
}

}  // namespace
