// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "RecordingTavrin.h"

namespace {

// Checks how a runtime object saves its slider values as a chunk of single-precision floats and
// takes them back, and how the handle records underneath move one value at a time. GetChunk runs
// the serialize section to write; SetChunk runs the same section to read and then the slider
// section. ChunkOf builds the bytes handed in, and the tests compare the slider values, the
// returned length and the order of the recorded calls. A refused chunk must answer 0, change no
// slider value and run no section.
std::vector<std::uint8_t> ChunkOf(const std::vector<float>& values, std::size_t trailingBytes = 0) {
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float) + trailingBytes, 0xEE);
    // An empty vector may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), values.size() * sizeof(float));
    return bytes;
}

class StateChunk : public testing::Test {
protected:
    RecordingTavrin runtime;
    // These four values are exact in single precision, so they survive a trip through a chunk
    // unrounded; a test that wants rounding puts 0.1 in entry 0.
    const std::vector<double> before{0.5, -2.0, 7.25, 100.0};

    // Writing the array directly runs no section, so Calls is still empty when a test starts.
    void SetUp() override {
        for (std::size_t i = 0; i < before.size(); ++i) runtime.SliderValues[i] = before[i];
    }

    std::vector<double> Serialized() const {
        return {runtime.SliderValues.begin(), runtime.SliderValues.begin() + RecordingTavrin::SerializedSliders};
    }
};

TEST_F(StateChunk, GetChunkWritesTheMarkerThenTheValuesAsFloats) {
    runtime.SliderValues[0] = 0.1;
    void* data = nullptr;
    const std::int32_t length = runtime.GetChunk(&data, false);
    // One marker and four slider values at 4 bytes each make 20.
    ASSERT_EQ(length, 20);
    ASSERT_NE(data, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes, bytes + 4)), (std::vector<std::uint8_t>{0x00, 0x00, 0x7A, 0xC4}));
    float values[4];
    std::memcpy(values, bytes + 4, sizeof values);
    EXPECT_EQ(values[0], 0.1f);
    EXPECT_EQ(values[1], -2.0f);
    EXPECT_EQ(values[2], 7.25f);
    EXPECT_EQ(values[3], 100.0f);
    EXPECT_EQ(runtime.Calls, std::vector<std::string>{"serialize"});
}

TEST_F(StateChunk, RoundTripRestoresSinglePrecisionValues) {
    runtime.SliderValues[0] = 0.1;
    void* data = nullptr;
    const std::int32_t length = runtime.GetChunk(&data, true);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // A copy, so the restore does not depend on how long the first runtime keeps the memory behind
    // data.
    const std::vector<std::uint8_t> saved(bytes, bytes + length);

    RecordingTavrin restored;
    EXPECT_EQ(restored.SetChunk(saved.data(), static_cast<std::uint32_t>(saved.size()), true), length);
    // The nearest float to 0.1 is not the nearest double, so the restored value is the widened
    // float and differs from what was saved.
    EXPECT_EQ(restored.SliderValues[0], static_cast<double>(0.1f));
    EXPECT_NE(restored.SliderValues[0], 0.1);
    EXPECT_EQ(restored.SliderValues[3], 100.0);
    // Initialisation comes first so that it cannot overwrite restored values, and the slider
    // section last so that it sees them.
    EXPECT_EQ(restored.Calls, (std::vector<std::string>{"init", "serialize", "slider"}));
}

TEST_F(StateChunk, InitialisationRunsOnlyForTheFirstChunkOfTheInstance) {
    const auto chunk = ChunkOf({ChunkMarker, 1, 2, 3, 4});
    runtime.DoResume();
    runtime.DoResume();
    // Drops whatever the two resumes recorded, so the list below belongs to the two chunks alone.
    runtime.Calls.clear();
    runtime.SetChunk(chunk.data(), static_cast<std::uint32_t>(chunk.size()), false);
    runtime.SetChunk(chunk.data(), static_cast<std::uint32_t>(chunk.size()), false);
    EXPECT_EQ(runtime.Calls, (std::vector<std::string>{"init", "serialize", "slider", "serialize", "slider"}));
    // Only one init was recorded after the clear, so the resumes before it do not use up the
    // initialisation owed to the first chunk.
    EXPECT_EQ(runtime.InitCount, 2);
}

// With no section overridden nothing is written, and the answer is length 0 rather than a chunk
// holding a bare marker.
TEST_F(StateChunk, SerializeSectionWritingNothingOffersNoChunk) {
    struct Silent : TTavrin {
    } silent;
    // A recognisable address, so a pointer left alone can be told from one set to null.
    void* data = &silent;
    EXPECT_EQ(silent.GetChunk(&data, false), 0);
    EXPECT_EQ(data, &silent);
}

// One chunk to hand in and the slider values expected afterwards. Trailing bytes number fewer than
// four, so they never add up to another float.
struct ChunkCase {
    const char* what;
    std::vector<float> values;
    std::size_t trailingBytes;
    std::vector<double> after;  // empty: refused, unchanged, and no section runs
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class IncomingChunk : public StateChunk, public testing::WithParamInterface<ChunkCase> {};

// A chunk is taken whole (its length is the answer) or refused whole (0).
TEST_P(IncomingChunk, RestoresWhatIsThereOrRefusesTheWhole) {
    const ChunkCase& c = GetParam();
    const auto bytes = ChunkOf(c.values, c.trailingBytes);
    // Makes the empty case a null pointer with count 0; what data() returns for an empty vector is
    // not fixed.
    const std::uint8_t* data = bytes.empty() ? nullptr : bytes.data();
    const bool refused = c.after.empty();
    EXPECT_EQ(runtime.SetChunk(data, static_cast<std::uint32_t>(bytes.size()), false),
              refused ? 0 : static_cast<std::int32_t>(bytes.size()));
    if (refused) {
        // The values from SetUp must still be there even when good values precede the bad one, so
        // the chunk has to be checked before the first slider is written.
        EXPECT_EQ(Serialized(), before);
        EXPECT_TRUE(runtime.Calls.empty());
    } else {
        EXPECT_EQ(Serialized(), c.after);
        EXPECT_EQ(runtime.Calls, (std::vector<std::string>{"init", "serialize", "slider"}));
    }
}

// The whole floats are checked, not just the four the section reads: a NaN in the fifth value
// refuses the chunk. A marker with 3 trailing bytes is taken, answers 7 and changes no value,
// while 3 bytes alone hold no marker and are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncomingChunk,
    testing::Values(
        ChunkCase{"exact", {ChunkMarker, 1, 2, 3, 4}, 0, {1, 2, 3, 4}},
        ChunkCase{"trailing bytes ignored", {ChunkMarker, 1, 2, 3, 4}, 2, {1, 2, 3, 4}},
        ChunkCase{"fewer values keep the rest", {ChunkMarker, 1, 2}, 0, {1, 2, 7.25, 100}},
        ChunkCase{"extra values ignored", {ChunkMarker, 1, 2, 3, 4, 5, 6}, 0, {1, 2, 3, 4}},
        ChunkCase{"marker only", {ChunkMarker}, 3, {0.5, -2.0, 7.25, 100.0}},
        ChunkCase{"finite values beyond any range kept", {ChunkMarker, 1e30f, -1e30f, 3, 4}, 0, {1e30f, -1e30f, 3, 4}},
        ChunkCase{"wrong marker", {-999, 1, 2, 3, 4}, 0, {}}, ChunkCase{"three bytes", {}, 3, {}},
        ChunkCase{"empty", {}, 0, {}}, ChunkCase{"NaN first", {ChunkMarker, kNaN, 2, 3, 4}, 0, {}},
        ChunkCase{"infinity after good values", {ChunkMarker, 1, 2, 3, kInfinity}, 0, {}},
        ChunkCase{"NaN among the values it does not read", {ChunkMarker, 1, 2, 3, 4, -kNaN}, 0, {}},
        ChunkCase{"negative infinity with trailing bytes", {ChunkMarker, 1, -kInfinity}, 2, {}}),
    [](const testing::TestParamInfo<ChunkCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(StateChunk, ChunksThatCannotBeReadAreRefusedUntouched) {
    // Handle 0 holds a produced chunk; a refused chunk must leave it as it is.
    void* data = nullptr;
    const std::int32_t length = runtime.GetChunk(&data, false);
    runtime.Calls.clear();

    // Only four bytes exist behind the two huge counts, so those counts have to be refused before
    // anything past the marker is read.
    const std::uint8_t small[4] = {0x00, 0x00, 0x7A, 0xC4};
    const auto notFinite = ChunkOf({ChunkMarker, 1, kNaN});
    const auto noMarker = ChunkOf({1, 2});
    const struct {
        const char* what;
        const void* data;
        std::uint32_t byteCount;
    } cases[] = {
        {"no data with bytes", nullptr, 260},
        {"count of 2^31", small, 0x80000000u},
        {"largest count", small, 0xFFFFFFFFu},
        {"a value not finite", notFinite.data(), static_cast<std::uint32_t>(notFinite.size())},
        {"no marker", noMarker.data(), static_cast<std::uint32_t>(noMarker.size())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runtime.SetChunk(c.data, c.byteCount, false), 0) << c.what;
        EXPECT_EQ(Serialized(), before) << c.what;
        EXPECT_TRUE(runtime.Calls.empty()) << c.what;
        // Still the state GetChunk left: writing mode with five floats, 5 * 4 = 20 bytes.
        EXPECT_EQ(runtime.FileHandles[0].Mode, FileHandle::Writing) << c.what;
        EXPECT_EQ(runtime.FileHandles[0].Data.size() * 4, static_cast<std::size_t>(length)) << c.what;
    }
}

TEST(FileHandles, TransferFollowsTheModeOfTheHandle) {
    RecordingTavrin runtime;
    FileHandle& handle = runtime.FileHandles[0];
    double value = 3.0;

    runtime.FileVar(0, value);  // closed: nothing
    EXPECT_TRUE(handle.Data.empty());
    EXPECT_EQ(handle.Position, 0);

    handle.Mode = FileHandle::Writing;
    handle.Position = 2;  // past the end: the gap fills with zeros
    runtime.FileVar(0, value);
    EXPECT_EQ(handle.Data, (std::vector<float>{0, 0, 3}));
    handle.Position = 1;  // inside: overwrites
    value = 4.0;
    runtime.FileVar(0, value);
    EXPECT_EQ(handle.Data, (std::vector<float>{0, 4, 3}));
    EXPECT_EQ(handle.Position, 2);

    // Position is still 2 from the last write, so the read yields the third value, 3, and moves on
    // to 3, the end of the data.
    handle.Mode = FileHandle::Reading;
    runtime.FileVar(0, value);
    EXPECT_EQ(value, 3.0);
    value = 9.0;
    runtime.FileVar(0, value);  // past the end: unchanged
    EXPECT_EQ(value, 9.0);
    EXPECT_EQ(handle.Position, 3);

    runtime.CloseFileHandle(0);
    EXPECT_EQ(handle.Mode, FileHandle::Closed);
    EXPECT_EQ(handle.Position, 0);
    EXPECT_TRUE(handle.Data.empty());
}

TEST(FileHandles, NumbersWithoutARecordDoNothing) {
    RecordingTavrin runtime;
    // Handle 0 is left open for writing so that a transfer or close that strayed to it would show
    // in its data or mode.
    runtime.FileHandles[0].Mode = FileHandle::Writing;
    double value = 1.0;
    // The numbers are one below, one past and far past the single record; none may add a record,
    // however large.
    for (std::int32_t handle : {-1, 1, 1 << 30}) {
        runtime.FileVar(handle, value);
        runtime.CloseFileHandle(handle);
    }
    EXPECT_EQ(runtime.FileHandles.size(), 1u);
    EXPECT_TRUE(runtime.FileHandles[0].Data.empty());
    EXPECT_EQ(runtime.FileHandles[0].Mode, FileHandle::Writing);
}

}  // namespace
