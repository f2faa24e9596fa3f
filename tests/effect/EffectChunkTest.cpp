// The saved state as the host exchanges it: the marker, then slider numbers
// 1 to 64 as little-endian floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "effect/PreampParameters.h"
#include "effect/TTavrinEffect.h"

namespace {

// Checks saving and restoring of the effect's state at byte level: layout, rounding to single
// precision, and the treatment of short or damaged chunks. ChunkOf copies what GetChunk hands out,
// ChunkFromFloats builds chunks by hand, and SetChunk takes them back. A restore that is accepted
// runs initialisation if it has not run yet and then the slider section, which CountingEffect
// makes visible by counting. Effects are reset before use, and the counts rely on DoReset not
// running initialisation.
std::vector<std::uint8_t> ChunkOf(TTavrinEffect& effect) {
    void* data = nullptr;
    std::int32_t size = effect.GetChunk(&data, false);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return size > 0 ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> ChunkFromFloats(const std::vector<float>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    // The guard keeps memcpy away from the data pointer of an empty vector, which may be null. The
    // floats keep the machine's byte order, so they match the chunk format on a little-endian
    // machine.
    if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

float FloatAt(const std::vector<std::uint8_t>& chunk, size_t position) {
    float value;
    // Position 0 is the marker, so a slider's number is also its position: slider 20 starts at
    // byte 80.
    std::memcpy(&value, chunk.data() + 4 * position, 4);
    return value;
}

// A value as the slider numbered `number` holds it: within its range where
// it has a control, as it is otherwise.
double HeldToRange(size_t number, double value) {
    // A value of 2.0 becomes 1 for Gain (0.1 to 1) and 5 for Stages (5 to 10), but stays 2.0 for
    // slider 6, which has no control.
    for (const PreampParameter& parameter : PreampParameters)
        if (static_cast<size_t>(parameter.slider) == number) return std::clamp(value, parameter.min, parameter.max);
    return value;
}

// An effect that counts how often its initialisation section runs.
class CountingEffect : public TTavrinEffect {
public:
    void DoInit() override {
        ++initCalls;
        TTavrinEffect::DoInit();
    }
    int initCalls = 0;
};

class EffectChunk : public ::testing::Test {
protected:
    void SetUp() override { effect.DoReset(); }

    // Taken by value, so SetChunk works on a copy and the caller's chunk can be restored again
    // unchanged.
    std::int32_t Restore(std::vector<std::uint8_t> bytes) {
        return effect.SetChunk(bytes.data(), static_cast<std::uint32_t>(bytes.size()), false);
    }

    CountingEffect effect;
};

TEST_F(EffectChunk, HoldsMarkerAndSixtyFourSliders) {
    std::vector<std::uint8_t> chunk = ChunkOf(effect);
    // Four marker bytes plus 64 sliders of four bytes make 260.
    ASSERT_EQ(chunk.size(), 260u);
    // These are the bytes of -1000.0f, 0xC47A0000, lowest byte first.
    EXPECT_EQ(std::vector<std::uint8_t>(chunk.begin(), chunk.begin() + 4),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x7A, 0xC4}));
    for (int number = 1; number <= 64; ++number)
        EXPECT_EQ(FloatAt(chunk, number), static_cast<float>(effect.SliderValues[number])) << number;
    EXPECT_EQ(FloatAt(chunk, 20), 3.0f);
    EXPECT_EQ(FloatAt(chunk, 6), 0.0f);
}

TEST_F(EffectChunk, RoundTripsThroughSinglePrecision) {
    effect.SliderValues[3] = 0.123;
    effect.SliderValues[4] = 9;
    effect.SliderValues[1] = 50;
    // Slider 64 has no control but is still saved; 7.25 is exact in single precision, so it must
    // return unchanged.
    effect.SliderValues[64] = 7.25;
    std::vector<std::uint8_t> saved = ChunkOf(effect);

    CountingEffect other;
    other.DoReset();
    ASSERT_EQ(other.SetChunk(saved.data(), static_cast<std::uint32_t>(saved.size()), false), 260);
    // The float a gain of 0.123 is stored as comes back as the gain a host
    // dialling 0.123 sets, to the bit.
    TTavrinEffect dialled;
    dialled.DoReset();
    dialled.SliderFromValue(ParameterIndex("Gain"), 0.123);
    // The float nearest 0.123 widens to a slightly different double, so plain widening would fail
    // this comparison.
    EXPECT_EQ(other.SliderValues[3], dialled.SliderValues[3]);
    EXPECT_EQ(other.SliderValues[4], 9);
    EXPECT_EQ(other.SliderValues[1], 50);
    EXPECT_EQ(other.SliderValues[64], 7.25);
    EXPECT_EQ(other.SliderValues[20], 3);
    EXPECT_EQ(ChunkOf(other), saved) << "GetChunk after SetChunk gives the same bytes";
}

TEST_F(EffectChunk, RestoreRunsInitialisationOnlyTheFirstTime) {
    std::vector<std::uint8_t> saved = ChunkOf(effect);
    Restore(saved);
    EXPECT_EQ(effect.initCalls, 1);
    EXPECT_EQ(effect.toneR2, 1000000) << "initialisation loaded the constants";
    EXPECT_NE(effect.toneB0, 0) << "the slider section ran afterwards";
    Restore(saved);
    EXPECT_EQ(effect.initCalls, 1);
}

// Chunks the effect takes without changing what they do not carry, or
// refuses (answering 0) without changing anything.
struct DamagedChunk {
    const char* what;
    std::vector<float> values;
    // Bytes appended after the floats; fewer than four never make up another value.
    size_t extraBytes;
    bool restores;  // whether the sliders carried are taken
    size_t slidersCarried;
};

TEST_F(EffectChunk, ShortChunksChangeOnlyWhatTheyCarryAndDamagedOnesNothing) {
    std::vector<float> marked(65, 2.0f);
    marked[0] = -1000.0f;
    // The marker and sliders 1 to 10, 44 bytes in all.
    std::vector<float> tenValues(marked.begin(), marked.begin() + 11);
    std::vector<float> foreign = marked;
    foreign[0] = -999.0f;
    std::vector<float> nanGain = marked;
    nanGain[3] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> infiniteLastSlider = marked;
    // The bad value sits last, so the chunk can only be refused without side effects if all values
    // are checked before the first is stored.
    infiniteLastSlider[64] = -std::numeric_limits<float>::infinity();
    const DamagedChunk cases[] = {
        {"three bytes", {}, 3, false, 0},
        {"wrong marker", foreign, 0, false, 0},
        {"NaN gain", nanGain, 0, false, 0},
        {"infinite last slider", infiniteLastSlider, 0, false, 0},
        {"marker and ten values", tenValues, 0, true, 10},
        {"two trailing bytes", marked, 2, true, 64},
    };
    for (const DamagedChunk& c : cases) {
        SCOPED_TRACE(c.what);
        CountingEffect fresh;
        fresh.DoReset();
        std::vector<double> before(fresh.SliderValues.begin(), fresh.SliderValues.end());
        std::vector<std::uint8_t> bytes = ChunkFromFloats(c.values);
        bytes.resize(bytes.size() + c.extraBytes, 0xAB);
        // An accepted chunk answers its full length, trailing bytes included: 260 + 2 gives 262.
        EXPECT_EQ(fresh.SetChunk(bytes.data(), static_cast<std::uint32_t>(bytes.size()), false),
                  c.restores ? static_cast<std::int32_t>(bytes.size()) : 0);
        for (size_t number = 1; number < before.size(); ++number) {
            // With ten values carried, sliders 1 to 10 take the held value and slider 11 onwards
            // keep their defaults.
            bool carried = c.restores && number <= c.slidersCarried;
            EXPECT_EQ(fresh.SliderValues[number], carried ? HeldToRange(number, 2.0) : before[number]) << number;
        }
        EXPECT_EQ(fresh.initCalls, c.restores ? 1 : 0);
    }
}

}  // namespace
