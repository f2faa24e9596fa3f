// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters through the record: names, labels, display texts,
// quantisation of host values, and the state chunk.
#include "AbiHost.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Drives the parameters the way a host does, through setParameter, getParameter and dispatcher
// opcodes, and compares the normalised number and the display text that come back. The tests go
// from fixed tables of names and texts to rounding, out-of-range numbers and values, the saved
// chunk, and the step descriptions given to hosts. Parameters are addressed by bare index, so the
// order of the table rows is part of what is checked. Tests that need a known starting point set
// it themselves before they read.
class AbiParameters : public AbiFixture {};

TEST_F(AbiParameters, NamesLabelsAndDisplayTextsOfEveryParameter) {
    struct Row {
        const char* name;
        const char* label;
        const char* display;
    };
    // A row's position is its parameter number. The display column is what a parameter shows
    // before this test has set anything, so a changed default fails here as well as a changed
    // name.
    const std::array<Row, kParameterCount> rows{{
        {"Input HP Cutoff", "", "50.00"},
        {"Input HP Resonance", "dB", "0.00"},
        {"Gain", "", "1.00"},
        {"Stages", "", "9.00"},
        {"Standby", "", "ON"},
        {"Bass", "", "0.50"},
        {"Midddle", "", "0.50"},
        {"Treble", "", "0.50"},
        {"Output", "dB", "0.00"},
        {"Oversample", "", "8x"},
        {"Cabinet", "", "Off"},
        {"Cabinet Type", "", "1x12 Open Back"},
        {"Cabinet Level", "dB", "0.00"},
    }};
    for (vst2::Int32 i = 0; i < kParameterCount; ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(text(vst2::effGetParamName, i), row.name) << i;
        EXPECT_EQ(text(vst2::effGetParamLabel, i), row.label) << i;
        EXPECT_EQ(text(vst2::effGetParamDisplay, i), row.display) << i;
    }
}

TEST_F(AbiParameters, OptionSlidersDisplayTheirOptions) {
    struct Case {
        vst2::Int32 index;
        float value;
        const char* display;
    };
    // Four options spread over 0..1 lie a third apart, hence 0, 1/3, 2/3 and 1 for parameter 9.
    // Parameter 4 shows its own name at 0, while the table above expects ON from it when
    // untouched.
    const std::array<Case, 6> cases{{{9, 0.0f, "Off"},
                                     {9, 1.0f / 3.0f, "2x"},
                                     {9, 2.0f / 3.0f, "4x"},
                                     {9, 1.0f, "8x"},
                                     {4, 0.0f, "Standby"},
                                     {8, 1.0f / 6.0f, "-16.00"}}};
    for (const Case& c : cases) {
        effect->setParameter(effect, c.index, c.value);
        EXPECT_EQ(text(vst2::effGetParamDisplay, c.index), c.display) << c.index << " " << c.value;
    }
}

TEST_F(AbiParameters, StagesTakeOnlyWholeValuesCountedFromZero) {
    constexpr vst2::Int32 kStages = 3;
    effect->setParameter(effect, kStages, 0.8f);  // 9.5 floors to 9: unchanged
    EXPECT_EQ(text(vst2::effGetParamDisplay, kStages), "9.00");
    EXPECT_EQ(effect->getParameter(effect, kStages), 0.8f);
    // The values 5 to 10 lie 0.2 apart, so 0.5 falls midway between 7 at 0.4 and 8 at 0.6. The
    // upper one is expected, and the host must read back 0.6, the position of the value taken, not
    // the 0.5 it sent.
    effect->setParameter(effect, kStages, 0.5f);
    EXPECT_EQ(text(vst2::effGetParamDisplay, kStages), "8.00");
    EXPECT_EQ(effect->getParameter(effect, kStages), 0.6f);
}

TEST_F(AbiParameters, ParameterNumbersOutsideTheTableAnswerNothing) {
    // One below the first number, the first one past the end, and one far beyond it.
    for (const vst2::Int32 index : {-1, kParameterCount, 127}) {
        std::array<char, 8> buffer;
        buffer.fill('#');
        dispatch(vst2::effGetParamName, index, 0, buffer.data());
        dispatch(vst2::effGetParamDisplay, index, 0, buffer.data());
        // Even an empty answer would put a terminator in the first byte, so a surviving '#' shows
        // that neither query wrote a string.
        EXPECT_EQ(buffer[0], '#') << index;
        // A nonzero value is sent so that the 0 read back cannot be the sent value stored
        // somewhere.
        effect->setParameter(effect, index, 0.5f);
        EXPECT_EQ(effect->getParameter(effect, index), 0.0f) << index;
    }
}

TEST_F(AbiParameters, ChunkCarriesTheStateAndRestoresIt) {
    void* data = nullptr;
    const vst2::IntPtr size = dispatch(vst2::effGetChunk, 0, 0, &data);
    // 260 bytes are 65 floats of 4 bytes, the marker at position 0 and the last value at position
    // 64.
    ASSERT_EQ(size, 260);
    ASSERT_NE(data, nullptr);
    const std::array<unsigned char, 4> marker{0x00, 0x00, 0x7A, 0xC4};
    EXPECT_EQ(std::memcmp(data, marker.data(), marker.size()), 0);

    constexpr vst2::Int32 kGain = 2;
    effect->setParameter(effect, kGain, 0.5f);
    const std::string changed = text(vst2::effGetParamDisplay, kGain);
    const vst2::IntPtr changedSize = dispatch(vst2::effGetChunk, 0, 0, &data);
    // Copied out of the plug-in's buffer, since the test does not own that memory and restoring
    // should work from bytes the host kept.
    const std::vector<char> saved(static_cast<const char*>(data), static_cast<const char*>(data) + changedSize);

    // Moves the gain away from the saved setting and proves that the display follows; without this
    // the final comparison would pass even if effSetChunk did nothing.
    effect->setParameter(effect, kGain, 1.0f);
    EXPECT_NE(text(vst2::effGetParamDisplay, kGain), changed);
    std::vector<char> restored = saved;
    // An accepted chunk is answered with its size in bytes, whereas a refused one gets 0.
    EXPECT_EQ(dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(restored.size()), restored.data()),
              static_cast<vst2::IntPtr>(saved.size()));
    EXPECT_EQ(text(vst2::effGetParamDisplay, kGain), changed);
}

// A damaged chunk is refused whole: effSetChunk answers 0 and every
// parameter, as the host reads it, stays as it was.
TEST_F(AbiParameters, DamagedChunkIsRefusedAndChangesNoParameter) {
    effect->setParameter(effect, 2, 0.5f);
    // Oversample starts at 8x, so moving it to 2x lets a refusal that fell back to the defaults
    // show up too.
    effect->setParameter(effect, 9, 1.0f / 3.0f);
    void* data = nullptr;
    const vst2::IntPtr size = dispatch(vst2::effGetChunk, 0, 0, &data);
    ASSERT_EQ(size, 260);
    const std::vector<char> good(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    // Joins the number and the display text of each parameter into one string, so that a change in
    // either makes the lists differ.
    const auto readAll = [&] {
        std::vector<std::string> seen;
        for (vst2::Int32 index = 0; index < kParameterCount; ++index) {
            seen.push_back(std::to_string(effect->getParameter(effect, index)) + " " +
                           text(vst2::effGetParamDisplay, index));
        }
        return seen;
    };
    const std::vector<std::string> before = readAll();

    // Each damage lands in a chunk whose other values differ from the current
    // settings, so that a partial restore would show.
    const struct {
        const char* what;
        std::size_t position;  // of the float replaced, 0 being the marker
        float value;
    } damages[] = {
        {"NaN gain", 3, std::numeric_limits<float>::quiet_NaN()},
        {"infinite output", 16, std::numeric_limits<float>::infinity()},
        {"NaN in an unused slider", 64, -std::numeric_limits<float>::quiet_NaN()},
        {"no marker", 0, -999.0f},
    };
    for (const auto& damage : damages) {
        std::vector<char> chunk = good;
        const float otherGain = 0.125f;
        // Gain is parameter 2 but float 3, because the marker takes position 0. The valid 0.125
        // goes in before the damage: in the NaN gain row both copies hit the same float, and the
        // reverse order would repair the chunk.
        std::memcpy(chunk.data() + 3 * sizeof(float), &otherGain, sizeof otherGain);
        // Position 64 starts at byte 256 and ends with the chunk's last byte, so a larger position
        // would write past the vector.
        std::memcpy(chunk.data() + damage.position * sizeof(float), &damage.value, sizeof damage.value);
        EXPECT_EQ(dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(chunk.size()), chunk.data()), 0)
            << damage.what;
        EXPECT_EQ(readAll(), before) << damage.what;
        // Saving again also covers floats that no parameter reports, such as the unused slider;
        // the bytes must equal the chunk taken before any damage.
        const vst2::IntPtr savedSize = dispatch(vst2::effGetChunk, 0, 0, &data);
        ASSERT_EQ(savedSize, size) << damage.what;
        EXPECT_EQ(std::memcmp(data, good.data(), good.size()), 0) << damage.what;
    }
}

TEST_F(AbiParameters, EveryParameterIsAutomatableAndNothingBeyondThem) {
    // Runs from two below the first number to three past the last valid one, so an off-by-one at
    // either end shows.
    for (vst2::Int32 index = -2; index <= kParameterCount + 2; ++index) {
        const bool declared = index >= 0 && index < kParameterCount;
        EXPECT_EQ(dispatch(vst2::effCanBeAutomated, index), declared ? 1 : 0) << index;
    }
}

// Stages and Oversample step through their values in the normalised scale
// every host sends (their integer bounds would make a host send the numbers
// themselves), Standby is a switch; the continuous ones answer 0 and leave
// the host's record as it was.
TEST_F(AbiParameters, SteppedParametersDescribeTheirStepsInTheNormalisedScale) {
    // A row with answer 0 only marks the parameter as undescribed; its other columns are not
    // compared.
    struct Row {
        vst2::IntPtr answer;
        vst2::Int32 flags;
        float step;
        const char* label;
        const char* shortLabel;
    };
    // The step is one divided by the number of gaps between values: six stages have five gaps,
    // giving 0.2, and four oversampling options have three, giving 1/3. Switches carry a step of
    // 0.
    const std::array<Row, kParameterCount> rows{{
        {0, 0, 0, "", ""},
        {0, 0, 0, "", ""},
        {0, 0, 0, "", ""},
        {1, vst2::kVstParameterUsesFloatStep, 0.2f, "Stages", "Stages"},
        {1, vst2::kVstParameterIsSwitch, 0, "Standby", "Standby"},
        {0, 0, 0, "", ""},
        {0, 0, 0, "", ""},
        {0, 0, 0, "", ""},
        {0, 0, 0, "", ""},
        {1, vst2::kVstParameterUsesFloatStep, 1.0f / 3.0f, "Oversample", "Ovrsmpl"},
        {1, vst2::kVstParameterIsSwitch, 0, "Cabinet", "Cabinet"},
        {1, vst2::kVstParameterUsesFloatStep, 0.2f, "Cabinet Type", "Cbnt Ty"},
        {0, 0, 0, "", ""},
    }};
    for (vst2::Int32 index = -1; index <= kParameterCount + 1; ++index) {
        vst2::VstParameterProperties properties;
        // Fills the record with a known pattern. Where the answer is 0, flags must still read
        // 0x5A5A5A5A; where it is 1, fields expected to be 0 or empty must have been written, as
        // the pattern would fail them.
        std::memset(&properties, 0x5A, sizeof properties);
        const vst2::IntPtr answer = dispatch(vst2::effGetParameterProperties, index, 0, &properties);
        // The range tests come first because rows may only be indexed with a valid number; -1 cast
        // to size_t would reach far outside the array.
        if (index < 0 || index >= kParameterCount || rows[static_cast<std::size_t>(index)].answer == 0) {
            EXPECT_EQ(answer, 0) << index;
            EXPECT_EQ(properties.flags, 0x5A5A5A5A) << "record untouched for " << index;
            continue;
        }
        const Row& row = rows[static_cast<std::size_t>(index)];
        EXPECT_EQ(answer, 1) << index;
        EXPECT_EQ(properties.flags, row.flags) << index;
        EXPECT_STREQ(properties.label, row.label) << index;
        EXPECT_STREQ(properties.shortLabel, row.shortLabel) << index;
        EXPECT_EQ(properties.categoryLabel[0], '\0') << index;
        EXPECT_EQ(properties.minInteger, 0) << index;
        EXPECT_EQ(properties.maxInteger, 0) << index;
        // Compared exactly, with no tolerance, so the plug-in has to arrive at the same
        // single-precision value as the table.
        EXPECT_EQ(properties.stepFloat, row.step) << index;
        EXPECT_EQ(properties.smallStepFloat, row.step) << index;
        EXPECT_EQ(properties.largeStepFloat, row.step) << index;
    }
    EXPECT_EQ(dispatch(vst2::effGetParameterProperties, 3, 0, nullptr), 0) << "no record to fill";
}

// Each step a host takes from 0 in the described step lands on the next
// value, and the display names it (Oversample's four names among them).
TEST_F(AbiParameters, HostStepsReachEveryValueOfASteppedParameter) {
    // Displays are listed in step order from 0, so a text's index is the number of steps taken:
    // three steps of 0.2 on parameter 3 must show 8.00.
    const struct {
        vst2::Int32 index;
        std::vector<std::string> displays;
    } parameters[] = {
        {3, {"5.00", "6.00", "7.00", "8.00", "9.00", "10.00"}},
        {9, {"Off", "2x", "4x", "8x"}},
    };
    for (const auto& parameter : parameters) {
        vst2::VstParameterProperties properties{};
        // Stops here on failure, as the loop below multiplies by the step this call fills in; with
        // the zeroed record every value would be 0.
        ASSERT_EQ(dispatch(vst2::effGetParameterProperties, parameter.index, 0, &properties), 1);
        for (std::size_t step = 0; step < parameter.displays.size(); ++step) {
            // As a host computes it: the step count times the step, in single precision.
            const float value = static_cast<float>(step) * properties.stepFloat;
            effect->setParameter(effect, parameter.index, value);
            EXPECT_EQ(text(vst2::effGetParamDisplay, parameter.index), parameter.displays[step])
                << parameter.index << " at " << value;
        }
    }
}

// A host value outside 0..1 is held to the end it overshoots, and the host
// reads back the held value; a NaN changes nothing.
TEST_F(AbiParameters, ValuesOutsideTheNormalisedRangeAreHeldToItsEnds) {
    struct Reading {
        float value;
        std::string display;
        // Compares number and text together. A NaN read back equals nothing, itself included, so
        // it can never pass as the expected reading.
        bool operator==(const Reading&) const = default;
    };
    const auto read = [&](vst2::Int32 index) {
        return Reading{effect->getParameter(effect, index), text(vst2::effGetParamDisplay, index)};
    };
    const struct {
        float sent;
        float heldTo;  // NaN: unchanged
    } cases[] = {
        {8.0f, 1.0f},
        {1.7f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-3.0f, 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()},
    };
    for (vst2::Int32 index = 0; index < kParameterCount; ++index) {
        for (const auto& c : cases) {
            // From the middle of the range, so that either end is a change.
            effect->setParameter(effect, index, 0.5f);
            // The reading at 0.5 already is the expectation for a NaN, which must leave the
            // parameter where it was.
            Reading expected = read(index);
            if (!std::isnan(c.heldTo)) {
                // Lets the plug-in show what the end of the range reads like, so the test needs no
                // table of number and text for each parameter. Sending 8, for example, must read
                // exactly as sending 1 does.
                effect->setParameter(effect, index, c.heldTo);
                expected = read(index);
                // Back to the middle, otherwise the parameter would already sit at the expected
                // end and an ignored value would pass.
                effect->setParameter(effect, index, 0.5f);
            }
            effect->setParameter(effect, index, c.sent);
            const Reading got = read(index);
            EXPECT_EQ(got, expected) << "parameter " << index << " sent " << c.sent << ": reads " << got.value << " \""
                                     << got.display << "\", expected " << expected.value << " \"" << expected.display
                                     << "\"";
            // Checked apart from the comparison above, which only shows that two readings agree
            // and would miss both lying outside 0..1.
            EXPECT_GE(got.value, 0.0f) << index;
            EXPECT_LE(got.value, 1.0f) << index;
        }
    }
}

}  // namespace
