// The readout over a knob: the value with its unit, HP CUT as the corner the
// filter runs at (not the slider's own scale), STAGES as a count.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "EffectHarness.h"
#include "effect/PanelLayout.h"

namespace {

struct ReadoutCase {
    int slider;
    double value;
    const char* shown;
};

void PrintTo(const ReadoutCase& c, std::ostream* out) { *out << "slider " << c.slider << " at " << c.value; }

class PanelReadoutText : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(PanelReadoutText, ShowsTheValueWithItsUnit) {
    const ReadoutCase& c = GetParam();
    EffectHarness harness;
    harness.Set(c.slider, c.value);
    const PanelKnobLayout* knob = nullptr;
    for (const PanelKnobLayout& layout : PanelKnobs)
        if (layout.slider == c.slider) knob = &layout;
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(harness.effect.ReadoutText(*knob), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Knobs, PanelReadoutText,
                         ::testing::Values(ReadoutCase{1, 50, "639 Hz"}, ReadoutCase{1, 0, "20 Hz"},
                                           ReadoutCase{2, 0, "+0.0 dB"}, ReadoutCase{2, -3.5, "-3.5 dB"},
                                           ReadoutCase{3, 0.91, "0.91"}, ReadoutCase{4, 7, "7 stages"},
                                           ReadoutCase{16, -6, "-6.0 dB"}, ReadoutCase{16, 24, "+24.0 dB"}));

}  // namespace
