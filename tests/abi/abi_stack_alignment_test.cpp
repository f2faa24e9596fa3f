// SPDX-License-Identifier: GPL-3.0-or-later
// Every entry of the record a host thread calls, called on a stack 4, 8 and
// 12 bytes past a 16-byte boundary, as a 32-bit Windows host may call it.
// Code that spills vectors with aligned moves faults there (on a processor
// and under qemu alike) unless its entry realigns the stack; an instance
// driven this way must answer exactly as one driven from an aligned stack.
#include "AbiHost.h"
#include "MisalignedCall.h"

#if defined(__i386__)

#include "../effect/TestSignals.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr vst2::Int32 kFrames = 480;
constexpr vst2::Int32 kOversampleParameter = 9;

// One instance made and spoken to only through misaligned calls.
class MisalignedInstance {
public:
    MisalignedInstance(PluginLibrary::EntryPoint entry, std::uint32_t misalignment)
        : misalignment(misalignment),
          effect(reinterpret_cast<vst2::AEffect*>(CallMisaligned(
              reinterpret_cast<const void*>(entry), {Word(reinterpret_cast<void*>(AnsweringHost))}, misalignment))) {}
    ~MisalignedInstance() {
        if (effect != nullptr) dispatch(vst2::effClose);
    }
    MisalignedInstance(const MisalignedInstance&) = delete;
    MisalignedInstance& operator=(const MisalignedInstance&) = delete;

    vst2::AEffect* record() const { return effect; }

    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) {
        const auto answer = static_cast<vst2::IntPtr>(CallMisaligned(
            reinterpret_cast<const void*>(effect->dispatcher),
            {Word(effect), Word(opcode), Word(index), Word(static_cast<std::int32_t>(value)), Word(ptr), Word(opt)},
            misalignment));
        if (opcode == vst2::effClose) effect = nullptr;
        return answer;
    }
    void setParameter(vst2::Int32 index, float value) {
        CallMisaligned(reinterpret_cast<const void*>(effect->setParameter), {Word(effect), Word(index), Word(value)},
                       misalignment);
    }
    float getParameter(vst2::Int32 index) {
        float value = -1.0f;
        CallMisaligned(reinterpret_cast<const void*>(effect->getParameter), {Word(effect), Word(index)}, misalignment,
                       &value);
        return value;
    }
    void process(float** inputs, float** outputs, vst2::Int32 frames) {
        CallMisaligned(reinterpret_cast<const void*>(effect->processReplacing),
                       {Word(effect), Word(inputs), Word(outputs), Word(frames)}, misalignment);
    }
    void process(double** inputs, double** outputs, vst2::Int32 frames) {
        CallMisaligned(reinterpret_cast<const void*>(effect->processDoubleReplacing),
                       {Word(effect), Word(inputs), Word(outputs), Word(frames)}, misalignment);
    }

private:
    std::uint32_t misalignment;
    vst2::AEffect* effect;
};

// What a host does before the first block, with either kind of instance.
template <typename Instance>
void Start(Instance& instance) {
    instance.dispatch(vst2::effOpen);
    instance.dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    instance.dispatch(vst2::effSetBlockSize, 0, kFrames);
    instance.dispatch(vst2::effMainsChanged, 0, 1);
}

// One block in the sample type, both outputs returned one after the other.
template <typename Sample, typename Instance>
std::vector<Sample> ProcessBlock(Instance& instance, const std::vector<float>& signal) {
    std::vector<Sample> input(signal.begin(), signal.end());
    std::vector<Sample> left(signal.size()), right(signal.size());
    Sample* inputs[2] = {input.data(), input.data()};
    Sample* outputs[2] = {left.data(), right.data()};
    instance.process(inputs, outputs, static_cast<vst2::Int32>(signal.size()));
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Every parameter's value and texts, as a host lists them.
template <typename Instance>
std::vector<std::string> ParameterListing(Instance& instance) {
    std::vector<std::string> listing;
    for (vst2::Int32 index = 0; index < kParameterCount; ++index) {
        for (const vst2::Int32 opcode : {vst2::effGetParamName, vst2::effGetParamLabel, vst2::effGetParamDisplay}) {
            std::array<char, 256> text{};
            instance.dispatch(opcode, index, 0, text.data());
            listing.emplace_back(text.data());
        }
        listing.push_back(std::to_string(instance.getParameter(index)));
    }
    return listing;
}

template <typename Instance>
std::vector<char> Chunk(Instance& instance) {
    void* data = nullptr;
    const vst2::IntPtr size = instance.dispatch(vst2::effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    return std::vector<char>(static_cast<char*>(data), static_cast<char*>(data) + size);
}

class AbiMisalignedStack : public AbiFixture, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override {
        AbiFixture::SetUp();
        ASSERT_EQ(StackPointerAtCall(GetParam()) % 16, GetParam()) << "the helper must misalign as asked";
        misaligned.emplace(gromblerLibrary().entry("VSTPluginMain"), GetParam());
        ASSERT_NE(misaligned->record(), nullptr);
        Start(*hosted);
        Start(*misaligned);
    }
    void TearDown() override {
        misaligned.reset();
        AbiFixture::TearDown();
    }

    std::optional<MisalignedInstance> misaligned;
};

TEST_P(AbiMisalignedStack, BlocksInBothPrecisionsAtEveryOversamplingMatchAnAlignedCaller) {
    const std::vector<float> signal = PluckedSignal(kFrames, 0.9, 7);
    for (const float oversample : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}) {
        SCOPED_TRACE(oversample);
        hosted->setParameter(kOversampleParameter, oversample);
        misaligned->setParameter(kOversampleParameter, oversample);
        EXPECT_EQ(ProcessBlock<float>(*misaligned, signal), ProcessBlock<float>(*hosted, signal));
        EXPECT_EQ(ProcessBlock<double>(*misaligned, signal), ProcessBlock<double>(*hosted, signal));
    }
}

TEST_P(AbiMisalignedStack, ParametersTextsAndChunksMatchAnAlignedCaller) {
    for (vst2::Int32 index = 0; index < kParameterCount; ++index) {
        const float value = 0.1f * static_cast<float>(index) + 0.05f;
        hosted->setParameter(index, value);
        misaligned->setParameter(index, value);
    }
    EXPECT_EQ(ParameterListing(*misaligned), ParameterListing(*hosted));
    const std::vector<char> chunk = Chunk(*hosted);
    ASSERT_FALSE(chunk.empty());
    EXPECT_EQ(Chunk(*misaligned), chunk);

    // A restore through the misaligned dispatcher takes the settings back as
    // one through an aligned one does.
    misaligned->setParameter(0, 0.0f);
    std::vector<char> restored = chunk;
    const auto size = static_cast<vst2::IntPtr>(chunk.size());
    EXPECT_EQ(misaligned->dispatch(vst2::effSetChunk, 0, size, restored.data()), size);
    restored = chunk;
    EXPECT_EQ(hosted->dispatch(vst2::effSetChunk, 0, size, restored.data()), size);
    EXPECT_EQ(ParameterListing(*misaligned), ParameterListing(*hosted));
}

TEST_P(AbiMisalignedStack, TheEditorOpensDrawsAndClosesOffscreen) {
    vst2::ERect* rect = nullptr;
    EXPECT_EQ(misaligned->dispatch(vst2::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 704);
    // No parent window: the panel is drawn on an offscreen frame, through the
    // same drawing passes as in a window.
    ASSERT_EQ(misaligned->dispatch(vst2::effEditOpen), 1);
    // Each change a host makes shows on the panel at the next idle.
    for (vst2::Int32 index = 0; index < kParameterCount; ++index) {
        hosted->setParameter(index, 0.3f);
        misaligned->setParameter(index, 0.3f);
        misaligned->dispatch(vst2::effEditIdle);
    }
    misaligned->dispatch(vst2::effEditClose);
    EXPECT_EQ(ParameterListing(*misaligned), ParameterListing(*hosted));
}

INSTANTIATE_TEST_SUITE_P(BytesPastABoundary, AbiMisalignedStack, ::testing::ValuesIn(kMisalignments));

}  // namespace

#else

TEST(AbiMisalignedStack, OnlyA32BitX86HostCanCallThatWay) {
    GTEST_SKIP() << "only 32-bit x86 hosts may call with the stack aligned to 4 bytes; this target's ABI keeps 16";
}

#endif
