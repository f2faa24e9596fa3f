// The LV2 state interface saves the chunk the VST 2.x build saves, brings a
// saved session back exactly, and refuses a damaged state without touching
// the current one, saying why through the host's log; a state without our
// chunk (a preset's port values) is no error and needs no note.
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include "RawLv2Host.h"
#include "effect/TTavrinEffect.h"
#include "lv2/Lv2Identity.h"

namespace {

constexpr double kRate = 48000.0;
constexpr std::uint32_t kBlock = 256;

// Port values of a session that differs from the defaults in every control
// but Standby, each of which the slider rule turns into a value the chunk's
// single-precision floats hold exactly (37.5 does, 50 does not: 50 becomes
// 5000000 steps of 0.00001, a hair above 50), so that the restored sliders
// are the very ones saved.
constexpr float kSession[RawLv2Instance::kControlCount] = {37.5f, 4.0f,  0.375f, 7.0f,  1.0f,
                                                           0.25f, 0.75f, 0.25f,  -4.5f, 1.0f};

std::vector<float> testBlock(std::uint32_t frames, std::uint32_t offset) {
    std::vector<float> block(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(offset + i) / kRate;
        block[i] = static_cast<float>(0.4 * std::sin(2 * 3.141592653589793 * 110.0 * t) +
                                      0.2 * std::sin(2 * 3.141592653589793 * 331.0 * t));
    }
    return block;
}

void setControls(RawLv2Instance& instance, const float (&values)[RawLv2Instance::kControlCount]) {
    for (std::uint32_t k = 0; k < RawLv2Instance::kControlCount; ++k) {
        instance.Control(k) = values[k];
    }
}

void setDefaults(RawLv2Instance& instance) {
    for (std::uint32_t k = 0; k < RawLv2Instance::kControlCount; ++k) {
        instance.Control(k) = static_cast<float>(PreampParameters[k].defaultValue);
    }
}

class Lv2State : public ::testing::Test {
protected:
    RawLv2Host host{GROMBLER_LV2_DSP};
    LV2_URID chunkKey = host.Map(lv2glue::kChunkKeyUri);
    LV2_URID chunkType = host.Map(LV2_ATOM__Chunk);

    StoredState savedSession() {
        RawLv2Instance instance(host, kRate, kBlock);
        setControls(instance, kSession);
        instance.Run(testBlock(kBlock, 0));
        StoredState state;
        EXPECT_EQ(instance.Save(state), LV2_STATE_SUCCESS);
        return state;
    }

    // Gain (slider 3) and Output (slider 16) as a save made now holds them.
    void saveGainAndOutput(RawLv2Instance& instance, float& gain, float& output) {
        StoredState state;
        ASSERT_EQ(instance.Save(state), LV2_STATE_SUCCESS);
        const std::vector<unsigned char>& chunk = state.at(chunkKey).bytes;
        ASSERT_EQ(chunk.size(), 260u);
        std::memcpy(&gain, chunk.data() + 3 * sizeof(float), sizeof gain);
        std::memcpy(&output, chunk.data() + 16 * sizeof(float), sizeof output);
    }

    // A save made while Gain and Output move together (between 0.25 with
    // -6 dB and 0.75 with +6 dB) holds a pair of one moment: the defaults,
    // either pair, or (when restores come between) the saved session's.
    void expectSaveOfOneMoment(RawLv2Instance& instance, bool sessionRestored) {
        float gain = 0, output = 0;
        saveGainAndOutput(instance, gain, output);
        const bool defaults = gain == 1.0f && output == 0.0f;
        const bool low = gain == 0.25f && output == -6.0f;
        const bool high = gain == 0.75f && output == 6.0f;
        const bool restored = sessionRestored && gain == kSession[2] && output == kSession[8];
        EXPECT_TRUE(defaults || low || high || restored) << "Gain " << gain << " with Output " << output;
    }
};

TEST_F(Lv2State, SavesTheChunkOfTheVst2Build) {
    const StoredState state = savedSession();
    ASSERT_EQ(state.count(chunkKey), 1u);
    const StoredValue& saved = state.at(chunkKey);
    EXPECT_EQ(saved.type, chunkType);
    EXPECT_TRUE(saved.flags & LV2_STATE_IS_POD);
    EXPECT_TRUE(saved.flags & LV2_STATE_IS_PORTABLE);

    // The same slider values set through the VST 2.x parameter rule.
    TTavrinEffect effect;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(RawLv2Instance::kControlCount); ++k) {
        const SliderInfo& slider = effect.SliderInfos[static_cast<std::size_t>(k)];
        effect.SliderFromNormalized(k, (kSession[k] - slider.Min) / (slider.Max - slider.Min));
    }
    void* data = nullptr;
    const std::int32_t size = effect.GetChunk(&data, false);
    ASSERT_EQ(size, 260);
    ASSERT_EQ(saved.bytes.size(), 260u);
    EXPECT_EQ(std::memcmp(saved.bytes.data(), data, 260), 0);
}

// A save holds what the control ports hold now, the values the next block
// would apply, whether or not a block ran since the host changed them: a
// host that saves an instance edited while bypassed or deactivated keeps the
// settings it shows.
TEST_F(Lv2State, SaveHoldsThePortValuesWithoutABlockInBetween) {
    const std::vector<unsigned char> session = savedSession().at(chunkKey).bytes;
    const struct {
        const char* what;
        void (*beforeSave)(RawLv2Instance& instance);
    } cases[] = {
        {"no block ever ran", [](RawLv2Instance& instance) { setControls(instance, kSession); }},
        {"ports changed after a block",
         [](RawLv2Instance& instance) {
             setDefaults(instance);
             instance.Run(testBlock(kBlock, 0));
             setControls(instance, kSession);
         }},
        {"ports changed while deactivated",
         [](RawLv2Instance& instance) {
             setDefaults(instance);
             instance.Run(testBlock(kBlock, 0));
             instance.Deactivate();
             setControls(instance, kSession);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawLv2Instance instance(host, kRate, kBlock);
        c.beforeSave(instance);
        StoredState state;
        ASSERT_EQ(instance.Save(state), LV2_STATE_SUCCESS);
        EXPECT_EQ(state.at(chunkKey).bytes, session);

        // The save changed nothing the next block does: it sounds as an
        // instance that went the same way without a save.
        instance.Activate();
        RawLv2Instance reference(host, kRate, kBlock);
        c.beforeSave(reference);
        reference.Activate();
        const std::vector<float> block = testBlock(kBlock, kBlock);
        EXPECT_EQ(instance.Run(block), reference.Run(block));
        StoredState again;
        ASSERT_EQ(instance.Save(again), LV2_STATE_SUCCESS);
        EXPECT_EQ(again.at(chunkKey).bytes, session);
    }
}

// Port values of a second session, differing from kSession in every control.
constexpr float kOtherSession[RawLv2Instance::kControlCount] = {62.5f, -8.0f, 0.75f, 10.0f, 1.0f,
                                                                0.5f,  0.5f,  0.75f, 6.0f,  2.0f};

// A host restores the control ports along with the state, some before the
// restore call and some after it; when the two differ, as in a session
// saved while the state lagged behind the ports or by a host that restores
// the state alone, the ports win in either order, so that the instance runs
// and saves what the host shows.
TEST_F(Lv2State, RestoredInstanceRunsAndSavesThePortValuesInEitherOrder) {
    const StoredState state = savedSession();
    const struct {
        const char* what;
        const float (*ports)[RawLv2Instance::kControlCount];
        bool portsBeforeRestore;
    } cases[] = {
        {"the session's ports before restore", &kSession, true},
        {"the session's ports after restore", &kSession, false},
        {"other ports before restore", &kOtherSession, true},
        {"other ports after restore", &kOtherSession, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same history without the restore: a block at the defaults,
        // then the ports.
        RawLv2Instance reference(host, kRate, kBlock);
        setDefaults(reference);
        reference.Run(testBlock(kBlock, 0));
        setControls(reference, *c.ports);
        StoredState expected;
        ASSERT_EQ(reference.Save(expected), LV2_STATE_SUCCESS);

        RawLv2Instance restored(host, kRate, kBlock);
        setDefaults(restored);
        restored.Run(testBlock(kBlock, 0));
        if (c.portsBeforeRestore) setControls(restored, *c.ports);
        ASSERT_EQ(restored.Restore(state), LV2_STATE_SUCCESS);
        if (!c.portsBeforeRestore) setControls(restored, *c.ports);
        EXPECT_TRUE(host.LogLines.empty());

        StoredState beforeAnyBlock;
        ASSERT_EQ(restored.Save(beforeAnyBlock), LV2_STATE_SUCCESS);
        EXPECT_EQ(beforeAnyBlock.at(chunkKey).bytes, expected.at(chunkKey).bytes);
        for (std::uint32_t offset = kBlock; offset < 4 * kBlock; offset += kBlock) {
            const std::vector<float> block = testBlock(kBlock, offset);
            EXPECT_EQ(restored.Run(block), reference.Run(block)) << "block at frame " << offset;
        }
        EXPECT_EQ(restored.Latency(), reference.Latency());
        StoredState afterBlocks;
        ASSERT_EQ(restored.Save(afterBlocks), LV2_STATE_SUCCESS);
        EXPECT_EQ(afterBlocks.at(chunkKey).bytes, expected.at(chunkKey).bytes);
    }
}

// A host may save while the audio thread runs (the state interface allows
// it). A save holds the ports as they stand, so a host midway through
// writing two of them may see one moved and not yet the other; yet every
// value saved is one the port held, never a slider caught halfway through
// the audio thread's update.
TEST_F(Lv2State, SaveWhileRunningSavesValuesThePortsHeld) {
    RawLv2Instance instance(host, kRate, kBlock);
    setDefaults(instance);
    constexpr std::uint32_t kGain = 2, kOutput = 8;
    std::atomic<bool> running{true};
    std::thread audio([&] {
        const std::vector<float> block = testBlock(64, 0);
        for (int i = 0; running.load(); ++i) {
            // Gain and Output always move together; each port is written
            // whole, as a host that writes ports beside a save must.
            std::atomic_ref<float>(instance.Control(kGain))
                .store(i % 2 == 0 ? 0.25f : 0.75f, std::memory_order_relaxed);
            std::atomic_ref<float>(instance.Control(kOutput))
                .store(i % 2 == 0 ? -6.0f : 6.0f, std::memory_order_relaxed);
            instance.Run(block);
        }
    });
    for (int save = 0; save < 200; ++save) {
        // Each value on its own: the ports are read as the save runs, and the
        // audio thread may be between writing the two.
        float gain = 0, output = 0;
        saveGainAndOutput(instance, gain, output);
        EXPECT_TRUE(gain == 1.0f || gain == 0.25f || gain == 0.75f) << "Gain " << gain;
        EXPECT_TRUE(output == 0.0f || output == -6.0f || output == 6.0f) << "Output " << output;
    }
    running = false;
    audio.join();
}

// A host's control thread beside its audio thread, as LV2 lets them share an
// instance: the control thread's port changes and restores reach run()
// through the host's own lock (a restore may not overlap run(), and port
// values are the host's to hand over), while its saves overlap run() freely.
// Under the thread sanitizer a data race between the plug-in's save and its
// audio thread ends the program; everywhere each save holds one moment's
// settings.
TEST_F(Lv2State, SavesRestoresAndPortChangesOnAnotherThreadThanRun) {
    RawLv2Instance instance(host, kRate, kBlock);
    setDefaults(instance);
    constexpr std::uint32_t kGain = 2, kOutput = 8;
    const StoredState session = savedSession();
    std::mutex hostLock;
    // Counted without ordering anything, so that waiting for blocks to pass
    // hides no race from the sanitizer.
    std::atomic<long> blocks{0};
    // Stopped and joined however the test ends.
    std::jthread audio([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            {
                std::lock_guard lock(hostLock);
                instance.RunInPlace(64);
            }
            blocks.fetch_add(1, std::memory_order_relaxed);
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 300; ++round) {
        // A couple of blocks between two steps of the control thread, so
        // that each step meets a running audio thread.
        const long seen = blocks.load(std::memory_order_relaxed);
        while (blocks.load(std::memory_order_relaxed) < seen + 2) std::this_thread::yield();
        if (round % 3 == 0) {
            // Gain and Output always move together.
            std::lock_guard lock(hostLock);
            instance.Control(kGain) = round % 2 == 0 ? 0.25f : 0.75f;
            instance.Control(kOutput) = round % 2 == 0 ? -6.0f : 6.0f;
        } else if (round % 3 == 1) {
            expectSaveOfOneMoment(instance, true);
        } else {
            std::lock_guard lock(hostLock);
            ASSERT_EQ(instance.Restore(session), LV2_STATE_SUCCESS);
        }
    }
}

// States a host may hand over that are not a whole chunk of ours.
struct ForeignState {
    const char* what;
    LV2_State_Status status;
    const char* logged;  // part of the log line; null when nothing is logged
    void (*damage)(StoredState& state, LV2_URID chunkKey, LV2_URID otherType);
};

const ForeignState kForeignStates[] = {
    // Without our chunk it looks like a state of port values (a preset).
    {"another plug-in's state", LV2_STATE_SUCCESS, nullptr,
     [](StoredState& state, LV2_URID key, LV2_URID) {
         StoredValue value = state.at(key);
         state.clear();
         state[key + 1000] = value;
     }},
    // What hosts hand over to reset an instance: nothing to restore, no error.
    {"an empty state", LV2_STATE_SUCCESS, nullptr, [](StoredState& state, LV2_URID, LV2_URID) { state.clear(); }},
    {"the chunk under another type", LV2_STATE_ERR_BAD_TYPE, "not a chunk",
     [](StoredState& state, LV2_URID key, LV2_URID otherType) { state.at(key).type = otherType; }},
    {"a truncated chunk", LV2_STATE_ERR_UNKNOWN, "256 bytes where 260",
     [](StoredState& state, LV2_URID key, LV2_URID) { state.at(key).bytes.resize(256); }},
    {"a chunk with bytes appended", LV2_STATE_ERR_UNKNOWN, "262 bytes where 260",
     [](StoredState& state, LV2_URID key, LV2_URID) { state.at(key).bytes.resize(262); }},
    {"a chunk without the marker", LV2_STATE_ERR_UNKNOWN, "without the chunk marker",
     [](StoredState& state, LV2_URID key, LV2_URID) {
         const float notMarker = -999.0f;
         std::memcpy(state.at(key).bytes.data(), &notMarker, sizeof notMarker);
     }},
    {"a chunk holding NaN", LV2_STATE_ERR_UNKNOWN, "not a finite number (value 3)",
     [](StoredState& state, LV2_URID key, LV2_URID) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         std::memcpy(state.at(key).bytes.data() + 3 * sizeof(float), &nan, sizeof nan);
     }},
};

TEST_F(Lv2State, ForeignOrDamagedStateLeavesTheCurrentOneAndSaysWhy) {
    const StoredState good = savedSession();
    for (const ForeignState& foreign : kForeignStates) {
        SCOPED_TRACE(foreign.what);
        host.LogLines.clear();
        RawLv2Instance instance(host, kRate, kBlock);
        setDefaults(instance);
        instance.Run(testBlock(kBlock, 0));
        StoredState before;
        ASSERT_EQ(instance.Save(before), LV2_STATE_SUCCESS);

        StoredState damaged = good;
        foreign.damage(damaged, chunkKey, host.Map(LV2_ATOM__String));
        EXPECT_EQ(instance.Restore(damaged), foreign.status);

        StoredState after;
        ASSERT_EQ(instance.Save(after), LV2_STATE_SUCCESS);
        EXPECT_EQ(after.at(chunkKey).bytes, before.at(chunkKey).bytes);
        if (foreign.logged == nullptr) {
            EXPECT_TRUE(host.LogLines.empty()) << host.LogLines.front();
            continue;
        }
        ASSERT_EQ(host.LogLines.size(), 1u);
        EXPECT_NE(host.LogLines[0].find(foreign.logged), std::string::npos) << host.LogLines[0];
        EXPECT_NE(host.LogLines[0].find("current settings stay"), std::string::npos) << host.LogLines[0];
    }
}

// A factory preset is port values alone, as is the empty state jalv restores
// at every start: the ports carry the settings, the restore succeeds, and
// nothing goes to the host's log.
TEST_F(Lv2State, APortOnlyStateIsTakenWithoutANote) {
    host.LogLines.clear();
    RawLv2Instance instance(host, kRate, kBlock);
    setDefaults(instance);
    instance.Run(testBlock(kBlock, 0));
    setControls(instance, kSession);
    EXPECT_EQ(instance.Restore(StoredState{}), LV2_STATE_SUCCESS);
    instance.Run(testBlock(kBlock, kBlock));
    EXPECT_TRUE(host.LogLines.empty()) << host.LogLines.front();
    StoredState after;
    ASSERT_EQ(instance.Save(after), LV2_STATE_SUCCESS);
    EXPECT_EQ(after.at(chunkKey).bytes, savedSession().at(chunkKey).bytes) << "the ports' settings, applied";
}

}  // namespace
