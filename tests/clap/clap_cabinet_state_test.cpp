// SPDX-License-Identifier: GPL-3.0-or-later
// A state with the user's cabinet carries the response itself, followed by
// the bypass record: it goes round, plays as the VST 2.x build plays the same
// chunk (to the bit, loaded while inactive or taken by a running audio
// thread), the chunk moves to the VST 2.x build and back unchanged, older
// states (the chunk alone, or with the record) still load, and a damaged
// cabinet part is refused whole.
#include <cmath>
#include <cstring>
#include <vector>

#include "ClapFixture.h"
#include "PluckedNoteRender.h"
#include "UserCabinetState.h"

namespace {

using ClapCabinetState = ClapFixture;

constexpr std::uint32_t kBlock = 64;
constexpr int kBlocks = 40;
constexpr std::size_t kSettingsBytes = 260;
constexpr std::size_t kBypassRecordSize = 5;
constexpr clap::Id kBypassId = 100;

std::vector<unsigned char> Vst2Chunk(HostedInstance& vst2) {
    void* data = nullptr;
    const auto size = static_cast<std::size_t>(vst2.dispatch(vst2::effGetChunk, 0, 0, &data));
    const auto* bytes = static_cast<const unsigned char*>(data);
    return {bytes, bytes + size};
}

std::vector<float> RenderClap(ClapTestInstance& plugin) {
    return RenderPluckedNote<kBlock>(
        kBlocks, [&](float** in, float** out) { ASSERT_EQ(plugin.Process(in, out, kBlock), clap::ProcessContinue); });
}

std::vector<unsigned char> WithFloat(std::vector<unsigned char> bytes, std::size_t index, float value) {
    std::memcpy(bytes.data() + index * sizeof(float), &value, sizeof value);
    return bytes;
}

std::vector<unsigned char> Joined(std::vector<unsigned char> chunk, const std::vector<unsigned char>& tail) {
    chunk.insert(chunk.end(), tail.begin(), tail.end());
    return chunk;
}

TEST_F(ClapCabinetState, GoesRoundAndPlaysAsTheVst2BuildDoes) {
    const std::vector<unsigned char> chunk = StateWithUserCabinet();
    const std::unique_ptr<HostedInstance> vst2 = vst2Instance(48000.0f);
    ASSERT_NE(vst2, nullptr);
    ASSERT_NE(vst2->dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(chunk.size()),
                             const_cast<unsigned char*>(chunk.data())),
              0);
    const std::vector<float> reference = RenderPluckedNote<kBlock>(
        kBlocks, [&](float** in, float** out) { vst2->process(in, out, static_cast<vst2::Int32>(kBlock)); });

    // The chunk alone, as a VST 2.x session holds it, loads; the save is the
    // chunk and the bypass record.
    ASSERT_TRUE(instance->Load(chunk, 4096));
    const std::optional<std::vector<unsigned char>> saved = instance->Save(4096);
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), chunk.size() + kBypassRecordSize);
    EXPECT_EQ(std::vector<unsigned char>(saved->begin(), saved->end() - kBypassRecordSize), chunk);
    ASSERT_TRUE(instance->Activate(48000.0, kBlock));
    EXPECT_EQ(RenderClap(*instance), reference);

    // Taken by a running audio thread, with the record after it.
    ClapTestInstance running(clapLibrary(), host);
    ASSERT_TRUE(running.Activate(48000.0, kBlock));
    ASSERT_TRUE(running.Load(*saved));
    EXPECT_EQ(running.Save(), saved);
    EXPECT_EQ(RenderClap(running), reference);
    EXPECT_EQ(running.Save(), saved);

    // Back to the VST 2.x build: the same chunk.
    const std::vector<unsigned char> back(saved->begin(), saved->end() - kBypassRecordSize);
    const std::unique_ptr<HostedInstance> other = vst2Instance(48000.0f);
    ASSERT_NE(other->dispatch(vst2::effSetChunk, 0, static_cast<vst2::IntPtr>(back.size()),
                              const_cast<unsigned char*>(back.data())),
              0);
    EXPECT_EQ(Vst2Chunk(*other), chunk);
}

TEST_F(ClapCabinetState, OlderStatesStillLoadAndDropTheCabinet) {
    const std::vector<unsigned char> chunk = StateWithUserCabinet();
    const std::vector<unsigned char> settings(chunk.begin(), chunk.begin() + kSettingsBytes);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::optional<double> bypass;
    };
    const Case cases[] = {
        {"the chunk alone", settings, std::nullopt},
        {"the chunk and the record, bypassed", Joined(settings, {'G', 'b', 'y', 'p', 1}), 1.0},
        {"the chunk and the record, active", Joined(settings, {'G', 'b', 'y', 'p', 0}), 0.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_TRUE(instance->Load(Joined(chunk, {'G', 'b', 'y', 'p', 0})));
        ASSERT_TRUE(instance->Load(test.bytes));
        const std::vector<unsigned char> saved = *instance->Save();
        ASSERT_EQ(saved.size(), kSettingsBytes + kBypassRecordSize);
        EXPECT_EQ(std::vector<unsigned char>(saved.begin(), saved.begin() + kSettingsBytes), settings);
        if (test.bypass) {
            EXPECT_EQ(instance->Value(kBypassId), *test.bypass);
        }
    }
}

TEST_F(ClapCabinetState, ADamagedCabinetIsRefusedWhole) {
    const std::vector<unsigned char> chunk = StateWithUserCabinet();
    constexpr std::size_t cabinet = kSettingsBytes / sizeof(float);
    const std::vector<unsigned char> record = {'G', 'b', 'y', 'p', 1};
    std::vector<unsigned char> cutShort = chunk;
    cutShort.resize(chunk.size() - sizeof(float));
    std::vector<unsigned char> foreignRecord = Joined(chunk, record);
    foreignRecord.back() = 2;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"cut short", Joined(cutShort, record)},
        {"a layout this build does not read", Joined(WithFloat(chunk, cabinet + 1, 2.0f), record)},
        {"more frames than it holds", Joined(WithFloat(chunk, cabinet + 4, 5000.0f), record)},
        {"a sample not a number", Joined(WithFloat(chunk, chunk.size() / sizeof(float) - 2, std::nanf("")), record)},
        {"a record not ours", foreignRecord},
        {"the record cut short", Joined(chunk, {'G', 'b', 'y', 'p'})},
    };
    ASSERT_TRUE(instance->Activate(48000.0, kBlock));
    const std::vector<unsigned char> before = Joined(WithFloat(chunk, 8, -6.0f), {'G', 'b', 'y', 'p', 0});
    ASSERT_TRUE(instance->Load(before));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_FALSE(instance->Load(WithFloat(test.bytes, 8, 3.0f)));
        EXPECT_EQ(instance->Save(), before);
        EXPECT_EQ(instance->Value(kBypassId), 0.0);
    }
}

}  // namespace
