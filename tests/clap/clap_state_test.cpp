// The state is the VST 2.x build's chunk, followed by the bypass switch's
// record: a round trip through streams that move a byte at a time keeps every
// setting, and a damaged, foreign or unreadable state is refused with nothing
// changed, a state still waiting for the audio thread included. A load while
// the audio thread runs is taken by the next block, whole.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "ClapFixture.h"

namespace {

using ClapState = ClapFixture;

constexpr std::size_t ChunkSize = 260;
constexpr std::size_t BypassRecordSize = 5;
constexpr clap::Id BypassId = 100;

std::vector<unsigned char> withFloat(std::vector<unsigned char> bytes, std::size_t index, float value) {
    std::memcpy(bytes.data() + index * sizeof(float), &value, sizeof value);
    return bytes;
}

TEST_F(ClapState, RoundTripKeepsEverySettingThroughPiecemealStreams) {
    instance->Flush({{0, 2, 0.45}, {0, 3, 6}, {0, 4, 0}, {0, 8, -7.5}, {0, 9, 1}});
    const std::optional<std::vector<unsigned char>> saved = instance->Save(1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), ChunkSize + BypassRecordSize);
    // The chunk is the VST 2.x build's: the marker first.
    float marker = 0;
    std::memcpy(&marker, saved->data(), sizeof marker);
    EXPECT_EQ(marker, -1000.0f);

    ClapTestInstance other(clapLibrary(), host);
    ASSERT_TRUE(other.Load(*saved, 1));
    // The chunk holds each value as a float.
    for (std::uint32_t id = 0; id < PreampParameters.size(); ++id)
        EXPECT_EQ(static_cast<float>(*other.Value(id)), static_cast<float>(*instance->Value(id))) << id;
    EXPECT_EQ(other.Save(), saved);
    EXPECT_NE(std::find(host.rescans.begin(), host.rescans.end(), clap::ParamRescanValues), host.rescans.end());
}

TEST_F(ClapState, VstChunkLoadsAsItIs) {
    const std::unique_ptr<HostedInstance> vst2 = vst2Instance(48000.0f);
    ASSERT_NE(vst2, nullptr);
    vst2->setParameter(8, normalised(8, 4.5));
    vst2->setParameter(9, normalised(9, 2));
    void* data = nullptr;
    const auto size = static_cast<std::size_t>(vst2->dispatch(vst2::effGetChunk, 0, 0, &data));
    ASSERT_EQ(size, ChunkSize);
    const auto* bytes = static_cast<const unsigned char*>(data);
    ASSERT_TRUE(instance->Load({bytes, bytes + size}));
    EXPECT_EQ(instance->Value(8), 4.5);
    EXPECT_EQ(instance->Value(9), 2.0);
}

TEST_F(ClapState, DamagedForeignAndUnreadableStatesChangeNothing) {
    instance->Flush({{0, 8, 9}, {0, 3, 6}});
    const std::vector<unsigned char> good = *instance->Save();
    const std::vector<unsigned char> before = good;
    // Output changed, so that a load that took any of it would show.
    const std::vector<unsigned char> altered = withFloat(good, 16, 1.0f);
    std::vector<unsigned char> tooLong = altered;
    tooLong.insert(tooLong.end(), 4, 0);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"cut short", {altered.begin(), altered.end() - 4}},
        {"one value too many", tooLong},
        {"no marker", withFloat(altered, 0, 1.0f)},
        {"a value not a number", withFloat(altered, 5, std::nanf(""))},
        {"another plug-in's", std::vector<unsigned char>(ChunkSize, 0x5a)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_FALSE(instance->Load(test.bytes));
        EXPECT_EQ(instance->Save(), before);
        EXPECT_EQ(instance->Value(8), 9.0);
    }
    EXPECT_FALSE(instance->LoadFailingAfter(withFloat(good, 16, 1.0f), 100));
    EXPECT_EQ(instance->Save(), before);
    EXPECT_FALSE(host.LogLines().empty());
}

// A user bypasses the amp, saves and reopens: it is still bypassed. A state
// saved before the switch was kept (the chunk alone) leaves the switch as it
// is; a record that is not ours is refused.
TEST_F(ClapState, TheBypassSwitchTravelsWithTheState) {
    instance->Flush({{0, 8, -6}, {0, BypassId, 1}});
    const std::vector<unsigned char> saved = *instance->Save(3);
    ASSERT_EQ(saved.size(), ChunkSize + BypassRecordSize);
    ClapTestInstance reopened(clapLibrary(), host);
    ASSERT_TRUE(reopened.Load(saved, 7));
    EXPECT_EQ(reopened.Value(BypassId), 1.0);
    EXPECT_EQ(reopened.Value(8), -6.0);
    EXPECT_EQ(reopened.Save(), saved);

    const std::vector<unsigned char> chunkOnly(saved.begin(), saved.begin() + ChunkSize);
    ASSERT_TRUE(reopened.Load(chunkOnly));
    EXPECT_EQ(reopened.Value(BypassId), 1.0);
    std::vector<unsigned char> active = saved;
    active.back() = 0;
    ASSERT_TRUE(reopened.Load(active));
    EXPECT_EQ(reopened.Value(BypassId), 0.0);

    std::vector<unsigned char> foreign = saved;
    foreign.back() = 2;
    EXPECT_FALSE(reopened.Load(foreign));
    foreign = saved;
    foreign[ChunkSize] = 'X';
    EXPECT_FALSE(reopened.Load(foreign));
    EXPECT_EQ(reopened.Value(BypassId), 0.0);
    EXPECT_EQ(reopened.Save(), active);
}

// While active, a state accepted but not yet taken by the audio thread stays
// the one to come when a later load is refused.
TEST_F(ClapState, ARefusedLoadKeepsTheStateWaitingForTheAudioThread) {
    ClapTestInstance source(clapLibrary(), host);
    source.Flush({{0, 8, -12}, {0, 3, 5}});
    const std::vector<unsigned char> accepted = *source.Save();
    std::vector<unsigned char> cutShort = accepted;
    cutShort.resize(ChunkSize - 4);

    ASSERT_TRUE(instance->Activate(48000.0, 64));
    for (const std::vector<unsigned char>& refused : {std::vector<unsigned char>{}, cutShort}) {
        SCOPED_TRACE(refused.size());
        ASSERT_TRUE(instance->Load(accepted));
        EXPECT_FALSE(instance->Load(refused));
        EXPECT_EQ(instance->Save(), accepted);
        EXPECT_EQ(instance->Value(8), -12.0);
        std::vector<float> left(64, 0.1f), right(64, 0.1f);
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {left.data(), right.data()};
        ASSERT_EQ(instance->Process(in, out, 64), clap::ProcessContinue);
        EXPECT_EQ(instance->Value(8), -12.0);
        EXPECT_EQ(instance->Value(3), 5.0);
        EXPECT_EQ(instance->Save(), accepted);
        // Back to the defaults for the next case.
        ASSERT_TRUE(instance->Load(*ClapTestInstance(clapLibrary(), host).Save()));
        ASSERT_EQ(instance->Process(in, out, 64), clap::ProcessContinue);
    }
}

TEST_F(ClapState, LoadWhileProcessingIsTakenByTheNextBlock) {
    ClapTestInstance source(clapLibrary(), host);
    source.Flush({{0, 8, -12}, {0, 9, 1}});
    const std::vector<unsigned char> state = *source.Save();

    ASSERT_TRUE(instance->Activate(48000.0, 64));
    std::vector<float> left(64, 0.1f), right(64, 0.1f), outLeft(64), outRight(64);
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    ASSERT_EQ(instance->Process(in, out, 64), clap::ProcessContinue);
    const int wakeups = host.processRequests.load();
    ASSERT_TRUE(instance->Load(state));
    // Shown at once, saved as loaded, applied by the next block.
    EXPECT_EQ(instance->Value(8), -12.0);
    EXPECT_EQ(instance->Save(), state);
    EXPECT_GT(host.processRequests.load(), wakeups);
    ASSERT_EQ(instance->Process(in, out, 64), clap::ProcessContinue);
    EXPECT_EQ(instance->Value(8), -12.0);
    EXPECT_EQ(instance->Save(), state);
}

// Loads and saves on the main thread while the audio thread keeps
// processing: every load is taken whole, and every save is one of the states
// loaded, never a mixture (the thread sanitizer build checks the handover).
TEST_F(ClapState, LoadsAndSavesBesideARunningAudioThreadStayWhole) {
    ClapTestInstance first(clapLibrary(), host);
    first.Flush({{0, 8, -12}, {0, 9, 1}, {0, 3, 5}});
    ClapTestInstance second(clapLibrary(), host);
    second.Flush({{0, 8, 6}, {0, 9, 2}, {0, 3, 10}});
    const std::vector<unsigned char> states[2] = {*first.Save(), *second.Save()};

    ASSERT_TRUE(instance->Activate(48000.0, 64));
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> left(64, 0.1f), right(64, -0.1f);
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {left.data(), right.data()};
        while (!stop.load()) {
            instance->Process(in, out, 64);
            ++blocks;
        }
    });
    for (int round = 0; round < 200; ++round) {
        const std::vector<unsigned char>& state = states[round % 2];
        EXPECT_TRUE(instance->Load(state));
        EXPECT_EQ(instance->Save(), state) << round;
    }
    while (blocks.load() < 10) std::this_thread::yield();
    stop = true;
    audio.join();
    EXPECT_EQ(instance->Save(), states[1]);
    EXPECT_EQ(instance->Value(8), 6.0);
}

}  // namespace
