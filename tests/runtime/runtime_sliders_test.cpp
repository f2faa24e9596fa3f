// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "RecordingTavrin.h"

namespace {

// Checks how sliders are declared, how host values become stored values, and how they are shown as
// text or as steps. A slider has two numbers: its own, which picks the entry in SliderValues, and
// the parameter number the host uses, given out in order of declaration. A host value is held to
// the range, rounded to a step and stored only if it differs enough, and only then does the slider
// section run. RecordingTavrin counts those runs.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(SliderDeclaration, StoresTheDefaultAndReturnsTheParameterNumber) {
    RecordingTavrin runtime;
    EXPECT_EQ(runtime.DeclareSlider(1, nullptr, 50.0, 0.0, 100.0, 0.00001, "%", "Level"), 0);
    // Slider 7 becomes parameter 1 because it is the second one declared; the host never sees the
    // 7.
    EXPECT_EQ(runtime.DeclareSlider(7, nullptr, -3.0, -10.0, 10.0, 1.0, "dB", "Trim"), 1);
    EXPECT_EQ(runtime.SliderValues[1], 50.0);
    EXPECT_EQ(runtime.SliderValues[7], -3.0);
    EXPECT_EQ(runtime.SliderInfos[1].Name, "Trim");
    EXPECT_EQ(runtime.SliderInfos[1].Label, "dB");
    EXPECT_DOUBLE_EQ(runtime.SliderToNormalized(0), 0.5);
    // Declaring stores the default without running the slider section.
    EXPECT_TRUE(runtime.Calls.empty());

    // A value entry outside the array is never written, and the record answers
    // the host like a missing parameter.
    EXPECT_EQ(runtime.DeclareSlider(200, nullptr, 9.0, 0.0, 10.0, 1.0, "", "Stray"), 2);
    // Entry 200 lies outside the 128 values, yet the declaration still took parameter number 2, so
    // later parameters keep their order.
    EXPECT_EQ(runtime.SliderToNormalized(2), 0.0);
    runtime.SliderFromNormalized(2, 1.0);
    EXPECT_EQ(runtime.SliderDisplayText(2), "");
    EXPECT_TRUE(runtime.Calls.empty());
}

// One host value: the slider's range and step, the value held before, the value held after, and
// whether that counts as a change.
struct HostValueCase {
    const char* what;
    double min, max, step;
    double current;
    double normalized;
    double stored;
    bool sectionRuns;
};

class SliderHostValue : public testing::TestWithParam<HostValueCase> {};

// Steps are counted from zero, not from the minimum. With 1..4 in steps of 2, a normalized 0 means
// 1, which is half a step and rounds up to 2. Values are held to the range before rounding: -1
// means -2, is held to 1 and becomes 2.
TEST_P(SliderHostValue, QuantisesFromZeroAndRunsTheSectionOnlyOnChange) {
    const HostValueCase& c = GetParam();
    RecordingTavrin runtime;
    // A value no case stores, so the last check can tell whether the bound variable was written at
    // all; declaring the slider must not write it.
    double bound = -123.0;
    runtime.DeclareSlider(3, &bound, c.current, c.min, c.max, c.step, "", "s");
    runtime.SliderFromNormalized(0, c.normalized);
    EXPECT_EQ(runtime.SliderValues[3], c.stored);
    EXPECT_EQ(runtime.CountOf("slider"), c.sectionRuns ? 1 : 0);
    EXPECT_EQ(bound, c.sectionRuns ? c.stored : -123.0);
}

// A format whose controls carry the slider's own units hands over the value
// itself; the same rule applies to it.
TEST_P(SliderHostValue, ValueInSliderUnitsFollowsTheSameRule) {
    const HostValueCase& c = GetParam();
    RecordingTavrin runtime;
    double bound = -123.0;
    runtime.DeclareSlider(3, &bound, c.current, c.min, c.max, c.step, "", "s");
    // The same point of the range in the slider's units: 0.3 over 0..3 is 0.9. Infinity and NaN
    // carry through, so those cases test this entry too.
    const double value = c.min + c.normalized * (c.max - c.min);
    // The change the rule predicts without making it is the one it makes.
    EXPECT_EQ(runtime.SliderChangeFor(0, value), c.sectionRuns ? std::optional<double>(c.stored) : std::nullopt);
    // The prediction must have no effect, or the call below would find the value already stored
    // and run nothing.
    EXPECT_TRUE(runtime.Calls.empty());
    runtime.SliderFromValue(0, value);
    EXPECT_EQ(runtime.SliderValues[3], c.stored);
    EXPECT_EQ(runtime.CountOf("slider"), c.sectionRuns ? 1 : 0);
    EXPECT_EQ(bound, c.sectionRuns ? c.stored : -123.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SliderHostValue,
    testing::Values(HostValueCase{"0.9 rounds to 1", 0, 3, 1, 0, 0.3, 1, true},
                    HostValueCase{"same value again", 0, 3, 1, 1, 0.3, 1, false},
                    HostValueCase{"from zero, not from min: 1 rounds up to 2", 1, 4, 2, 0, 0.0, 2, true},
                    HostValueCase{"from zero: 4 stays 4", 1, 4, 2, 0, 1.0, 4, true},
                    HostValueCase{"tie goes up", 0, 1, 1, 0, 0.5, 1, true},
                    HostValueCase{"above the range held to its end", 0, 3, 1, 0, 2.0, 3, true},
                    HostValueCase{"below the range held to its start", 1, 4, 1, 3, -5.0, 1, true},
                    HostValueCase{"held to the end, then quantised from zero", 1, 4, 2, 4, -1.0, 2, true},
                    HostValueCase{"infinity held to the end", 0, 3, 1, 0, HUGE_VAL, 3, true},
                    // Steps and values are powers of two so that the quantised value is exact:
                    // 2^-17 is below 0.00001, 2^-16 above it.
                    HostValueCase{"change below the epsilon dropped", 0, 1, 0x1p-20, 0, 0x1p-17, 0, false},
                    HostValueCase{"change above the epsilon kept", 0, 1, 0x1p-20, 0, 0x1p-16, 0x1p-16, true},
                    HostValueCase{"not a number ignored", 0, 3, 1, 2, NaN, 2, false}),
    [](const testing::TestParamInfo<HostValueCase>& info) { return "Case" + std::to_string(info.index); });

TEST(SliderHostValue, ParameterWithoutRecordChangesNothing) {
    RecordingTavrin runtime;
    runtime.DeclareSlider(0, nullptr, 1.0, 0.0, 3.0, 1.0, "", "s");
    // Below the first, one past the last and far past the last; the single declaration made
    // parameter 0 only.
    for (std::int32_t parameter : {-1, 1, 1000}) {
        runtime.SliderFromNormalized(parameter, 1.0);
        EXPECT_EQ(runtime.SliderToNormalized(parameter), 0.0);
        EXPECT_EQ(runtime.SliderDisplayText(parameter), "");
    }
    EXPECT_EQ(runtime.SliderValues[0], 1.0);
    EXPECT_TRUE(runtime.Calls.empty());
}

TEST(SliderNormalized, EmptyRangeReportsZero) {
    RecordingTavrin runtime;
    runtime.DeclareSlider(0, nullptr, 5.0, 5.0, 5.0, 1.0, "", "flat");
    // The range is the divisor, so a range of zero width needs an answer of its own.
    EXPECT_EQ(runtime.SliderToNormalized(0), 0.0);
}

// A slider's options, range and stored value, with the text a host must be given; no options means
// the number itself is shown.
struct DisplayCase {
    std::vector<std::string> options;
    double min, max;
    double value;
    std::string text;
};

class SliderDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(SliderDisplay, ShowsValueOrClampedOption) {
    const DisplayCase& c = GetParam();
    RecordingTavrin runtime;
    runtime.DeclareSlider(5, nullptr, 0.0, c.min, c.max, 1.0, "", "s");
    // No slider number is passed: the options go to the slider just declared.
    for (const std::string& option : c.options) runtime.AddSliderOption(option);
    // Stored directly, past the range check and rounding, so the display has to cope with values
    // such as 7, NaN or 1e300.
    runtime.SliderValues[5] = c.value;
    EXPECT_EQ(runtime.SliderDisplayText(0), c.text);
}

const std::vector<std::string> twoOptions{"Off", "On"};
const std::vector<std::string> fourOptions{"A", "B", "C", "D"};

// Numbers get two decimals; -0.125 is an exact tie and goes to the even digit, -0.12. An option is
// picked by truncation, so 2.99 still shows C, and values past either end show the last or first
// option. NaN shows the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderDisplay,
    testing::Values(DisplayCase{{}, 0, 100, 50, "50.00"}, DisplayCase{{}, 0, 1, -0.125, "-0.12"},
                    DisplayCase{{}, 0, 1, 1180591620717411303424.0, "1180591620717411303424.00"},
                    DisplayCase{twoOptions, 0, 1, 0, "Off"}, DisplayCase{twoOptions, 0, 1, 1, "On"},
                    DisplayCase{fourOptions, 0, 3, 2, "C"}, DisplayCase{fourOptions, 0, 3, 2.99, "C"},
                    DisplayCase{fourOptions, 0, 3, 7, "D"}, DisplayCase{fourOptions, 0, 3, -1, "A"},
                    DisplayCase{fourOptions, 0, 3, NaN, "A"}, DisplayCase{fourOptions, 0, 3, 1e300, "D"},
                    DisplayCase{fourOptions, 2, 2, 2, "A"}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return "Case" + std::to_string(info.index); });

TEST(SliderOptions, OptionBeforeAnyDeclarationIsIgnored) {
    RecordingTavrin runtime;
    runtime.AddSliderOption("orphan");
    // No record may appear for it, since that would take a parameter number.
    EXPECT_TRUE(runtime.SliderInfos.empty());
}

}  // namespace

namespace {

// A slider's declaration and the stepping a host is told; first and last are 0 when it is
// continuous.
struct SteppingCase {
    const char* what;
    double min, max, step;
    int options;
    SliderStepping::Kind kind;
    std::int32_t first, last;
};

// Hosts show a slider as steps only where every host value lands on one.
TEST(SliderStepping, SwitchesAndWholeStepsAreToldApartFromContinuousSliders) {
    // Both ends must be multiples of the step: 1..5 in steps of 2 really holds 2 and 4, so it is
    // continuous. A switch takes two options over exactly 0..1; over 0..2 the same two options
    // give steps. The ends must also fit 32 bits, which 1e12 does not.
    const std::vector<SteppingCase> cases{
        {"two options over 0..1", 0, 1, 1, 2, SliderStepping::Switch, 0, 1},
        {"whole steps", 5, 10, 1, 0, SliderStepping::Steps, 5, 10},
        {"four options", 0, 3, 1, 4, SliderStepping::Steps, 0, 3},
        {"steps of two from an even start", -4, 4, 2, 0, SliderStepping::Steps, -4, 4},
        {"steps counted from zero miss an odd start", 1, 5, 2, 0, SliderStepping::Continuous, 0, 0},
        {"a fine step", 0, 1, 0.01, 0, SliderStepping::Continuous, 0, 0},
        {"a half step", -24, 24, 0.5, 0, SliderStepping::Continuous, 0, 0},
        {"two options over another range", 0, 2, 1, 2, SliderStepping::Steps, 0, 2},
        {"an empty range", 3, 3, 1, 0, SliderStepping::Continuous, 0, 0},
        {"a range beyond 32 bits", 0, 1e12, 1, 0, SliderStepping::Continuous, 0, 0},
    };
    for (const SteppingCase& c : cases) {
        RecordingTavrin runtime;
        runtime.DeclareSlider(1, nullptr, c.min, c.min, c.max, c.step, "", "S");
        for (int i = 0; i < c.options; ++i) runtime.AddSliderOption(std::to_string(i));
        const SliderStepping stepping = runtime.SliderSteppingOf(0);
        EXPECT_EQ(stepping.kind, c.kind) << c.what;
        EXPECT_EQ(stepping.first, c.first) << c.what;
        EXPECT_EQ(stepping.last, c.last) << c.what;
    }
    // With nothing declared, asking for stepping is still allowed and gives continuous; a slider
    // without a record has parameter number -1, which no declared slider can have.
    RecordingTavrin none;
    EXPECT_EQ(none.SliderSteppingOf(0).kind, SliderStepping::Continuous);
    EXPECT_EQ(none.ParameterOfSlider(1), -1);
}

}  // namespace
