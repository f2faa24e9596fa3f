// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters as a VST3 host lists and shows them: ids equal to the
// VST 2.x indices, names, units, steps, lists, defaults, and the display
// texts of the VST 2.x build at the same values, read back into values.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Vst2Reference.h"
#include "Vst3Host.h"
#include "effect/PreampParameters.h"

namespace {

using namespace vst3host;

// GoogleTest builds a new fixture for each test, so values set in one never reach another. The
// member order matters: the instance is made from the module's factory, so the module must be
// constructed first and destroyed after it. The VST 2.x reference lives beside them, to be asked
// the same questions.
class Vst3Parameters : public ::testing::Test {
protected:
    Module module{GROMBLER_VST3_MODULE};
    Instance plugin{module.factory};
    Vst2Reference reference;
};

// One row per parameter, and the row's position is the id it is checked against, so rows must stay
// in table order.
struct Expected {
    const char* name;
    const char* units;
    // Counts the steps between values, not the values: 0 is continuous, 1 a toggle, and 3 gives
    // four choices.
    int32 steps;
    bool list;
    // On the 0 to 1 scale. For a stepped parameter it is the step divided by the step count:
    // Stages at 0.8 is step 4 of 5.
    double defaultNormalised;
};

// As the VST 2.x build names them; Stages in 5 steps, Standby a toggle,
// Oversample a list of four.
const Expected kExpected[] = {
    {"Input HP Cutoff", "", 0, false, 0.5},
    {"Input HP Resonance", "dB", 0, false, 0.5},
    {"Gain", "", 0, false, 1.0},
    {"Stages", "", 5, false, 0.8},
    {"Standby", "", 1, false, 1.0},
    {"Bass", "", 0, false, 0.5},
    {"Midddle", "", 0, false, 0.5},
    {"Treble", "", 0, false, 0.5},
    {"Output", "dB", 0, false, 0.5},
    {"Oversample", "", 3, true, 1.0},
    {"Cabinet", "", 1, false, 0.0},
    {"Cabinet Type", "", 5, true, 0.0},
    {"Cabinet Level", "dB", 0, false, 0.5},
};
// Keeps the table as long as the plug-in's own, since the loop below indexes it by parameter. A
// parameter added without a row stops the build.
static_assert(std::size(kExpected) == PreampParameters.size());

TEST_F(Vst3Parameters, ListsTheTableParametersWithTheirVst2Ids) {
    ASSERT_TRUE(plugin.initialized);
    ASSERT_TRUE(reference.created());
    // The table's, then the host's bypass button and program selector.
    constexpr auto kCount = static_cast<int32>(std::size(kExpected));
    // 13 rows and the two extra parameters make 15, so the valid indices are 0 to 14 and the
    // refused kCount + 2 further down is the first one past the end.
    ASSERT_EQ(plugin.controller->getParameterCount(), kCount + 2);
    for (int32 index = 0; index < kCount; ++index) {
        SCOPED_TRACE(index);
        const Expected& expected = kExpected[index];
        ParameterInfo info{};
        ASSERT_EQ(plugin.controller->getParameterInfo(index, &info), kResultOk);
        EXPECT_EQ(info.id, static_cast<ParamID>(index));
        EXPECT_EQ(Narrow(info.title), expected.name);
        EXPECT_EQ(Narrow(info.title), reference.effect().text(vst2::effGetParamName, index));
        EXPECT_EQ(Narrow(info.units), expected.units);
        EXPECT_EQ(info.stepCount, expected.steps);
        EXPECT_NEAR(info.defaultNormalizedValue, expected.defaultNormalised, 1e-12);
        // The instance is newly made and nothing has been set, so its current value must still be
        // the default.
        EXPECT_NEAR(plugin.controller->getParamNormalized(info.id), expected.defaultNormalised, 1e-12);
        EXPECT_TRUE((info.flags & ParameterFlag::kCanAutomate) != 0);
        EXPECT_EQ((info.flags & ParameterFlag::kIsList) != 0, expected.list);
        EXPECT_EQ(info.unitId, 0);
    }
    ParameterInfo info{};
    EXPECT_NE(plugin.controller->getParameterInfo(kCount + 2, &info), kResultOk);
    EXPECT_NE(plugin.controller->getParameterInfo(-1, &info), kResultOk);
    EXPECT_NE(plugin.controller->getParameterInfo(0, nullptr), kResultOk);
}

TEST_F(Vst3Parameters, ShowsTheVst2TextsAndReadsThemBack) {
    ASSERT_TRUE(plugin.initialized);
    ASSERT_TRUE(reference.created());
    for (ParamID id = 0; id < PreampParameters.size(); ++id) {
        // Floats, because the VST 2.x call takes a float. Widening to double is exact, so both
        // builds are given the same value. Several fall between the steps of a stepped parameter:
        // with 5 steps, 0.1 lies between 0 and 0.2, so the rounding is compared too.
        for (float normalised : {0.0f, 0.1f, 0.25f, 1.0f / 3, 0.5f, 0.6f, 0.77f, 0.999f, 1.0f}) {
            SCOPED_TRACE("parameter " + std::to_string(id) + " at " + std::to_string(normalised));
            reference.effect().setParameter(static_cast<vst2::Int32>(id), normalised);
            const std::string vst2Text =
                reference.effect().text(vst2::effGetParamDisplay, static_cast<vst2::Int32>(id));
            char16 text[128];
            ASSERT_EQ(plugin.controller->getParamStringByValue(id, normalised, text), kResultOk);
            EXPECT_EQ(Narrow(text), vst2Text);
            // The text names a value that shows as the same text.
            ParamValue back = -1;
            ASSERT_EQ(plugin.controller->getParamValueByString(id, text, &back), kResultOk);
            ASSERT_EQ(plugin.controller->getParamStringByValue(id, back, text), kResultOk);
            EXPECT_EQ(Narrow(text), vst2Text);
            // Going to plain units and back must return the value read from the text, apart from
            // rounding in double.
            EXPECT_NEAR(
                plugin.controller->plainParamToNormalized(id, plugin.controller->normalizedParamToPlain(id, back)),
                back, 1e-9);
        }
    }
}

TEST_F(Vst3Parameters, RefusesTextsAndIdsItDoesNotKnow) {
    ASSERT_TRUE(plugin.initialized);
    ParamValue value = 0.5;
    // Near misses for Oversample's list: empty text, a word, a number with a tail, the words C's
    // number parsing accepts, and a choice in the wrong case.
    for (const char* text : {"", "loud", "1.0x", "nan", "inf", "8X"}) {
        auto wide = Wide(text);
        EXPECT_EQ(plugin.controller->getParamValueByString(9, wide.data(), &value), kResultFalse) << text;
    }
    auto eight = Wide("8x");
    ASSERT_EQ(plugin.controller->getParamValueByString(9, eight.data(), &value), kResultOk);
    EXPECT_EQ(value, 1.0);
    // A digit followed by a character outside ASCII. Dropping that character in conversion would
    // leave a plain 0, which reads as a number, so the whole text has to be refused.
    const char16 nonAscii[] = {u'0', u'\u00e9', 0};
    auto copy = std::vector<char16>(std::begin(nonAscii), std::end(nonAscii));
    EXPECT_EQ(plugin.controller->getParamValueByString(2, copy.data(), &value), kResultFalse);

    char16 text[128];
    // 77 lies past the table's ids 0 to 12. The calls that return a result must report failure,
    // while getParamNormalized, which returns only a value, answers 0.
    EXPECT_NE(plugin.controller->getParamStringByValue(77, 0.5, text), kResultOk);
    EXPECT_NE(plugin.controller->getParamStringByValue(2, std::nan(""), text), kResultOk);
    EXPECT_NE(plugin.controller->getParamValueByString(77, eight.data(), &value), kResultOk);
    EXPECT_NE(plugin.controller->setParamNormalized(77, 0.5), kResultOk);
    // NaN is refused rather than held to the scale like the 7.0 below: it compares false with both
    // ends, so no end is the nearer one.
    EXPECT_NE(plugin.controller->setParamNormalized(2, std::nan("")), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(77), 0.0);
    // Values beyond the scale are held to it.
    ASSERT_EQ(plugin.controller->setParamNormalized(2, 7.0), kResultOk);
    EXPECT_EQ(plugin.controller->getParamNormalized(2), 1.0);
}

}  // namespace
