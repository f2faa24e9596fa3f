// The component state is the chunk every format saves: it goes round, moves
// between the VST 2.x build and the VST3 module both ways, brings the
// controller's values along, and a damaged or foreign state is refused
// without changing anything.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Vst2Reference.h"
#include "Vst3Host.h"

namespace {

using namespace vst3host;

// Settings moved through the processor, as automation would.
void Apply(Instance& plugin, const std::vector<std::pair<ParamID, double>>& values) {
    // The plugin must already be started for 32-bit samples and at least 64 frames. All changes
    // sit at offset 0, so they hold for the whole block.
    ParamChanges changes;
    for (const auto& [id, value] : values) changes.add(id, 0, value);
    float silence[64] = {};
    float out[2][64];
    float* in[2] = {silence, silence};
    float* outs[2] = {out[0], out[1]};
    // ASSERT_EQ returns only from this helper, which is why it is void; the calling test carries
    // on after a failure.
    ASSERT_EQ(plugin.process(in, outs, 64, &changes), kResultOk);
}

// Ids with values on the host's 0 to 1 scale. A third has no exact binary form and the chunk holds
// 32-bit floats, so tests compare these within 1e-6 and not exactly.
const std::vector<std::pair<ParamID, double>> kSettings = {{2, 0.5}, {3, 0.4}, {9, 1.0 / 3}, {8, 0.25}, {4, 0.0}};

TEST(Vst3State, GoesRoundWithTheControllerFollowing) {
    Module module(GROMBLER_VST3_MODULE);
    Instance first(module.factory);
    ASSERT_TRUE(first.start(48000, 64, kSample32));
    Apply(first, kSettings);
    const std::vector<unsigned char> saved = first.state();
    // 65 floats of four bytes each.
    ASSERT_EQ(saved.size(), 260u);

    // Initialised but never started: loading a state must not depend on a setup or on activation.
    Instance second(module.factory);
    ASSERT_TRUE(second.initialized);
    ASSERT_EQ(second.load(saved), kResultOk);
    // Compared byte for byte, so loading and saving again may not round or reorder anything.
    EXPECT_EQ(second.state(), saved);
    for (const auto& [id, value] : kSettings)
        EXPECT_NEAR(second.controller->getParamNormalized(id), value, 1e-6) << "parameter " << id;
}

TEST(Vst3State, MovesBetweenTheVst2BuildAndTheModule) {
    Vst2Reference vst2;
    ASSERT_TRUE(vst2.created());
    // The same ids serve as VST 2.x parameter indices, so both builds must number their parameters
    // alike.
    for (const auto& [id, value] : kSettings) vst2.effect().setParameter(static_cast<vst2::Int32>(id), value);
    const std::vector<unsigned char> vst2Chunk = vst2.chunk();
    ASSERT_EQ(vst2Chunk.size(), 260u);

    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.start(48000, 64, kSample32));
    ASSERT_EQ(plugin.load(vst2Chunk), kResultOk);
    EXPECT_EQ(plugin.state(), vst2Chunk);
    // Covers all ids from 0 to 9, so parameters that kSettings leaves alone must agree between the
    // builds too.
    for (ParamID id = 0; id < 10; ++id)
        EXPECT_NEAR(plugin.controller->getParamNormalized(id), vst2.effect().getParameter(static_cast<vst2::Int32>(id)),
                    1e-6)
            << "parameter " << id;

    // And back: other settings saved by the module restore into the VST 2.x build.
    Apply(plugin, {{0, 0.75}, {5, 0.2}, {9, 0.0}});
    const std::vector<unsigned char> vst3State = plugin.state();
    // A second reference instance, so the settings it gives back can only come from the module's
    // state.
    Vst2Reference other;
    ASSERT_TRUE(other.setChunk(vst3State));
    EXPECT_EQ(other.chunk(), vst3State);
}

// The index counts floats, not bytes: 20 overwrites bytes 80 to 83. It must lie inside the chunk.
// The chunk is taken by value, so the caller's copy stays intact.
std::vector<unsigned char> WithFloat(std::vector<unsigned char> chunk, std::size_t index, float value) {
    std::memcpy(chunk.data() + index * sizeof(float), &value, sizeof value);
    return chunk;
}

// A stream that fails every read.
class FailingStream final : public HostObject<IBStream> {
public:
    // Reports zero bytes along with the error, so a reader that looks only at the count also sees
    // that nothing arrived.
    tresult VST3_CALL read(void*, int32, int32* done) override {
        if (done != nullptr) *done = 0;
        return kInternalError;
    }
    tresult VST3_CALL write(void*, int32, int32*) override { return kInternalError; }
    tresult VST3_CALL seek(int64, int32, int64*) override { return kInternalError; }
    tresult VST3_CALL tell(int64*) override { return kInternalError; }
};

TEST(Vst3State, RefusesDamagedAndForeignStatesChangingNothing) {
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.start(48000, 64, kSample32));
    Apply(plugin, kSettings);
    const std::vector<unsigned char> good = plugin.state();
    ASSERT_EQ(good.size(), 260u);
    // What the controller shows now is the yardstick, not kSettings, because Apply goes through
    // the processor.
    std::vector<double> shown;
    for (ParamID id = 0; id < 10; ++id) shown.push_back(plugin.controller->getParamNormalized(id));

    // The first 260 bytes are a valid state, so only the extra byte can be the reason to refuse
    // it.
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    // Four rows have the wrong length: 0, 259, 261 and 1048576 bytes. The other four are 260 bytes
    // long, so their content has to be checked: float 0 for the marker, the rest for being finite.
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte short", {good.begin(), good.end() - 1}},
        {"one byte long", longer},
        {"no marker", WithFloat(good, 0, 1.0f)},
        {"a value not a number", WithFloat(good, 3, std::nanf(""))},
        {"an infinite value", WithFloat(good, 20, INFINITY)},
        {"another plug-in's text", std::vector<unsigned char>(260, 'x')},
        {"far too long", std::vector<unsigned char>(1 << 20, 0)},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        MemoryStream stream(bad.bytes);
        EXPECT_NE(plugin.component->setState(&stream), kResultOk);
        // The component may have read the first stream to any point before refusing, so the
        // controller gets one of its own that starts at byte 0.
        MemoryStream again(bad.bytes);
        EXPECT_NE(plugin.controller->setComponentState(&again), kResultOk);
        EXPECT_EQ(plugin.state(), good);
        // Exact equality is right for doubles here, since a refused state may not write to them at
        // all.
        for (ParamID id = 0; id < 10; ++id) EXPECT_EQ(plugin.controller->getParamNormalized(id), shown[id]);
    }
    FailingStream failing;
    EXPECT_NE(plugin.component->setState(&failing), kResultOk);
    // Saving has to pass on the stream's write error and not report success for a state that was
    // never stored.
    EXPECT_NE(plugin.component->getState(&failing), kResultOk);
    EXPECT_NE(plugin.component->setState(nullptr), kResultOk);
    EXPECT_NE(plugin.component->getState(nullptr), kResultOk);
    EXPECT_EQ(plugin.state(), good);
}

// A host stream that hands over at most a few bytes per read, as some do:
// our own state loads from it whole, on the component and the controller.
class TricklingStream final : public HostObject<IBStream> {
public:
    // In the initialiser the name outside the brackets is the member and the one inside is the
    // parameter. The piece must be positive, or reads would succeed without ever moving on.
    TricklingStream(std::vector<unsigned char> bytes, int32 piece) : bytes(std::move(bytes)), piece(piece) {}
    tresult VST3_CALL read(void* buffer, int32 count, int32* done) override {
        // The smallest of the bytes asked for, the piece and the bytes left. With 260 bytes and a
        // piece of 37, large requests get seven times 37, then 1, then 0. A negative count becomes
        // 0 before the cast, which would otherwise make it huge, and position never passes the
        // size, so the subtraction cannot wrap.
        const auto n = std::min<std::size_t>(
            {static_cast<std::size_t>(std::max(count, 0)), static_cast<std::size_t>(piece), bytes.size() - position});
        if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        if (done != nullptr) *done = static_cast<int32>(n);
        // The end of the data is also kResultOk, with a count of 0, so a reader has to watch the
        // count to know when to stop.
        return kResultOk;
    }
    tresult VST3_CALL write(void*, int32, int32*) override { return kNotImplemented; }
    // Loading must succeed without seeking, so a state has to be read straight through from the
    // start.
    tresult VST3_CALL seek(int64, int32, int64*) override { return kNotImplemented; }
    tresult VST3_CALL tell(int64* pos) override {
        if (pos != nullptr) *pos = static_cast<int64>(position);
        return kResultOk;
    }

private:
    std::vector<unsigned char> bytes;
    int32 piece;
    std::size_t position = 0;
};

TEST(Vst3State, ShortReadsStillGiveTheWholeState) {
    Module module(GROMBLER_VST3_MODULE);
    Instance source(module.factory);
    ASSERT_TRUE(source.start(48000, 64, kSample32));
    Apply(source, kSettings);
    const std::vector<unsigned char> saved = source.state();
    // One byte at a time, one float at a time, pieces that cut through floats, all but the last
    // byte, and more than the whole state at once.
    for (const int32 piece : {1, 4, 37, 259, 1023}) {
        SCOPED_TRACE(piece);
        Instance plugin(module.factory);
        ASSERT_TRUE(plugin.initialized);
        TricklingStream component(saved, piece);
        ASSERT_EQ(plugin.component->setState(&component), kResultOk);
        // The component has used up its stream and this kind cannot be rewound, so the controller
        // needs a fresh one.
        TricklingStream controller(saved, piece);
        ASSERT_EQ(plugin.controller->setComponentState(&controller), kResultOk);
        EXPECT_EQ(plugin.state(), saved);
        for (const auto& [id, value] : kSettings)
            EXPECT_NEAR(plugin.controller->getParamNormalized(id), value, 1e-6) << "parameter " << id;
    }
}

// The slider's rounding to its step lands a hair beyond a range's end (the
// cutoff's 100 becomes 100.00000000000001); the host's scale still ends at 1.
TEST(Vst3State, TheRangeEndIsTheEndOfTheHostsScale) {
    Module module(GROMBLER_VST3_MODULE);
    Instance plugin(module.factory);
    ASSERT_TRUE(plugin.start(48000, 64, kSample32));
    Apply(plugin, {{0, 1.0}});
    const std::vector<unsigned char> saved = plugin.state();
    Instance reopened(module.factory);
    ASSERT_EQ(reopened.load(saved), kResultOk);
    // Compared exactly, because a tolerance would hide the very overshoot this test looks for.
    EXPECT_EQ(reopened.controller->getParamNormalized(0), 1.0);
    // Starts at 0 so that a call which succeeds without writing the value fails the check for 1.0.
    ParamValue value = 0;
    // Zero-terminated UTF-16 in a buffer that can be written to, as the call takes a non-const
    // pointer.
    auto hundred = std::vector<char16>{u'1', u'0', u'0', 0};
    ASSERT_EQ(reopened.controller->getParamValueByString(0, hundred.data(), &value), kResultOk);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(reopened.controller->normalizedParamToPlain(0, 1.0), 100.0);
}

}  // namespace
