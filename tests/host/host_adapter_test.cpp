// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter as the host reaches it through the dispatcher: the order in
// which requests reach the sections, answers of its own, text copies, the
// fall-backs of absent entries and what closing releases.
#include "AdapterFixture.h"
#include "editor/COrvelEditor.h"
#include "host/HostText.h"
#include "platform/kit/CFontDesc.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Drives the adapter with host requests and checks the answers, the buffers handed in and the log
// of sections the runtime has run. The tests on AdapterTest use the full entry table, through
// which requests reach the runtime; AbsentEntriesTest uses an empty one, where they must not. The
// runtime declares two sliders, numbered 4 and 7, which the host addresses as parameters 0 and 1.
// The creation test works without the fixture, because there the adapter has to be refused.
class AdapterTest : public AdapterFixture {};

TEST_F(AdapterTest, OpenResumeSuspendCloseReachTheSectionsInOrderAndCloseDestroysTheRuntime) {
    dispatch(vst2::effOpen);
    dispatch(vst2::effMainsChanged, 0, 1);
    dispatch(vst2::effMainsChanged, 0, 0);
    dispatch(vst2::effClose);
    // The log is not cleared first, so the list also shows that creation runs no section. The
    // runtime's destructor writes the last entry, after the close section.
    EXPECT_EQ(log, (Log{"reset", "resume", "init", "slider", "suspend", "close", "destroyed"}));
}

TEST_F(AdapterTest, ResumingAsksTheHostForMidiOnlyWhenFlaggedAsAnInstrument) {
    struct Case {
        bool instrument;
        std::vector<vst2::Int32> hostCalls;
    };
    const std::array<Case, 2> cases{{{false, {}}, {true, {vst2::audioMasterWantMidi}}}};
    for (const Case& c : cases) {
        adapter->isSynth(c.instrument);
        // Drops calls recorded before this point, so that only those of the resume are compared.
        host.opcodes.clear();
        dispatch(vst2::effMainsChanged, 0, 1);
        EXPECT_EQ(host.opcodes, c.hostCalls) << c.instrument;
    }
}

TEST_F(AdapterTest, RecordAfterCreationCarriesTheRuntimeDeclarations) {
    EXPECT_EQ(effect()->magic, vst2::kEffectMagic);
    EXPECT_EQ(effect()->numInputs, 2);
    EXPECT_EQ(effect()->numOutputs, 2);
    EXPECT_EQ(effect()->numPrograms, 1);
    EXPECT_EQ(effect()->numParams, 2);
    EXPECT_EQ(effect()->uniqueID, vst2::fourCharCode('T', 'E', 'S', 'T'));
    // This is not the runtime's VendorVersion of 7, which effGetVendorVersion answers.
    EXPECT_EQ(effect()->version, 1);
    // The cast to the base comes first because a void pointer keeps the exact address, and the
    // base part of an object need not start where the object does.
    EXPECT_EQ(effect()->object, static_cast<void*>(static_cast<AudioEffect*>(adapter)));
    const vst2::Int32 withoutEditor =
        vst2::effFlagsCanReplacing | vst2::effFlagsCanDoubleReplacing | vst2::effFlagsProgramChunks;
    const vst2::Int32 editorFlag = adapter->getEditor() != nullptr ? vst2::effFlagsHasEditor : 0;
    EXPECT_EQ(effect()->flags, withoutEditor | editorFlag);
}

TEST_F(AdapterTest, CanDoAnswersTheFlagWordForMidiReceptionAndMinusOneForEverythingElse) {
    struct Case {
        const char* text;
        vst2::IntPtr answer;
    };
    // The expected answer has the instrument bit set even though the adapter is not flagged as
    // one; the last check confirms that the bit appears only in the answer.
    const vst2::IntPtr midiAnswer = effect()->flags | vst2::effFlagsIsSynth;
    // The text must match exactly: a trailing space or one letter less gives -1. An empty text
    // counts as an unknown one and gives -1 too, while a null pointer gives 0.
    const std::array<Case, 6> cases{{{"receiveVstMidiEvent", midiAnswer},
                                     {"receiveVstMidiEvent ", -1},
                                     {"receiveVstMidiEven", -1},
                                     {"sendVstMidiEvent", -1},
                                     {"bypass", -1},
                                     {"", -1}}};
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(dispatch(vst2::effCanDo, 0, 0, text.data()), c.answer) << '"' << c.text << '"';
    }
    EXPECT_EQ(dispatch(vst2::effCanDo, 0, 0, nullptr), 0);
    EXPECT_EQ(effect()->flags & vst2::effFlagsIsSynth, 0) << "the flag word itself is not changed";
}

TEST_F(AdapterTest, TextRequestsAreCutToTheirCapacityAndNeverWriteBeyondIt) {
    struct Case {
        vst2::Int32 opcode;
        vst2::Int32 index;
        std::string expected;
        std::size_t capacity;
    };
    const std::string longName = RecordingRuntime::kLongName;
    const std::array<Case, 8> cases{{
        {vst2::effGetParamName, 0, "Stages", HostTextCapacity::kParameterText},
        {vst2::effGetParamName, 1, longName.substr(0, HostTextCapacity::kParameterText - 1),
         HostTextCapacity::kParameterText},
        {vst2::effGetParamLabel, 1, "dB", HostTextCapacity::kParameterText},
        {vst2::effGetParamDisplay, 0, "9.00", HostTextCapacity::kParameterText},
        {vst2::effGetEffectName, 0, "Recording Runtime", HostTextCapacity::kEffectName},
        {vst2::effGetVendorString, 0, "tests", HostTextCapacity::kVendorText},
        {vst2::effGetProductString, 0, "Recorder", HostTextCapacity::kVendorText},
        {vst2::effGetProgramName, 0, "Initial", HostTextCapacity::kProgramName},
    }};
    for (const Case& c : cases) {
        std::array<char, 512> buffer;
        // The filler is not zero, so the terminator has to come from the adapter. The capacity
        // counts that terminator, which is why the long name keeps one character less, and the
        // byte at index capacity is the first that must stay untouched.
        buffer.fill('#');
        dispatch(c.opcode, c.index, 0, buffer.data());
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.opcode;
        EXPECT_EQ(buffer[c.capacity], '#') << c.opcode;
    }
}

TEST_F(AdapterTest, ParameterRequestsOutsideTheDeclaredRangeAnswerZeroAndTouchNothing) {
    for (const vst2::Int32 index : {-1, 2, 1000}) {
        std::array<char, 16> buffer;
        buffer.fill('#');
        for (const vst2::Int32 opcode : {vst2::effGetParamName, vst2::effGetParamLabel, vst2::effGetParamDisplay}) {
            dispatch(opcode, index, 0, buffer.data());
            EXPECT_EQ(buffer[0], '#') << opcode << " " << index;
        }
        log.clear();
        effect()->setParameter(effect(), index, 0.5f);
        EXPECT_EQ(log, Log{}) << index;
        EXPECT_EQ(effect()->getParameter(effect(), index), 0.0f) << index;
    }
}

TEST_F(AdapterTest, TextRequestsWithoutABufferAreIgnored) {
    for (const vst2::Int32 opcode :
         {vst2::effGetParamName, vst2::effGetParamLabel, vst2::effGetParamDisplay, vst2::effGetProgramName,
          vst2::effSetProgramName, vst2::effGetEffectName, vst2::effGetVendorString, vst2::effGetProductString,
          vst2::effGetChunk, vst2::effGetProgramNameIndexed, vst2::effEditGetRect, vst2::effProcessEvents}) {
        EXPECT_EQ(dispatch(opcode, 0, 0, nullptr), 0) << opcode;
    }
    // effSetProgramName without a text must keep the old name rather than empty it.
    EXPECT_EQ(runtime->ProgramName, "Initial");
}

TEST_F(AdapterTest, QuantisedParameterChangesRunTheSliderSectionOnlyWhenTheValueMoves) {
    log.clear();
    effect()->setParameter(effect(), 0, 0.8f);  // 9.5 floors to 9: no change
    EXPECT_EQ(log, Log{});
    // On the scale from 5 to 10, 0.5 is 7.5, and half a step more before flooring makes 8. Read
    // back, that is (8 - 5) / 5 = 0.6, not the 0.5 that was set.
    effect()->setParameter(effect(), 0, 0.5f);  // 8
    EXPECT_EQ(log, Log{"slider"});
    // The runtime stores the value under the slider's own number, 4, not under the host's index 0.
    EXPECT_EQ(runtime->SliderValues[4], 8.0);
    EXPECT_EQ(effect()->getParameter(effect(), 0), 0.6f);
}

TEST_F(AdapterTest, ProgramNamesLongerThanTheInitialOneComeBackWhole) {
    // This has 17 characters against the 7 of the initial name, so storage sized by the first name
    // would cut it.
    std::string name = "Crunchy Lead Tone";
    dispatch(vst2::effSetProgramName, 0, 0, name.data());
    std::array<char, 256> buffer{};
    dispatch(vst2::effGetProgramName, 0, 0, buffer.data());
    EXPECT_EQ(std::string(buffer.data()), name);
    EXPECT_EQ(runtime->ProgramName, name);
}

TEST_F(AdapterTest, FixedAnswersOfTheBase) {
    struct Case {
        vst2::Int32 opcode;
        vst2::IntPtr value;
        vst2::IntPtr answer;
    };
    const std::array<Case, 7> cases{{
        {vst2::effGetVstVersion, 0, 2400},
        {vst2::effGetPlugCategory, 0, 0},
        {vst2::effGetVendorVersion, 0, 7},
        {vst2::effGetProgram, 0, 0},
        {vst2::effSetProgram, 3, 0},  // only program 0 exists
        {vst2::effEditKeyDown, 0, 0},
        {9999, 0, 0},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(dispatch(c.opcode, 0, c.value), c.answer) << c.opcode;
    }
    // Asked again because the loop has requested program 3 in between; the answer must not have
    // moved.
    EXPECT_EQ(dispatch(vst2::effGetProgram), 0);
}

TEST_F(AdapterTest, HostSettingsAreKeptForTheRuntime) {
    // These are the values before the host has sent any. The rate then travels in the float
    // argument, the block size in the value argument.
    EXPECT_EQ(adapter->getSampleRate(), 44100.0f);
    EXPECT_EQ(adapter->getBlockSize(), 1024);
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 96000.0f);
    dispatch(vst2::effSetBlockSize, 0, 256);
    EXPECT_EQ(adapter->getSampleRate(), 96000.0f);
    EXPECT_EQ(adapter->getBlockSize(), 256);
}

TEST_F(AdapterTest, ClosingDropsTheReferenceOfEveryCachedFont) {
    auto* kept = new CFontDesc("Arial");
    // A new font starts with one reference, which the cache takes over, and this call makes two.
    // Closing drops the cache's, leaving 1; without the second, the font would be gone before the
    // count is read.
    kept->remember();  // the test's own reference
    // The editor's paint surface keeps the cache, as long as the adapter lives.
    std::vector<CFontDesc*>& cache = dynamic_cast<COrvelEditor&>(*adapter->getEditor()).getSurface().FontCache;
    cache.push_back(kept);
    cache.push_back(nullptr);
    dispatch(vst2::effClose);
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_EQ(log.back(), "destroyed");
    kept->forget();
}

TEST(AdapterCreation, ARefusingHostGetsNoAdapterAndTheRuntimeIsReleased) {
    struct Case {
        const char* what;
        vst2::HostCallback callback;
    };
    const std::array<Case, 2> cases{{{"version 0", RecordingHost::Callback}, {"no callback", nullptr}}};
    for (const Case& c : cases) {
        RecordingHost host;
        host.versionAnswer = 0;
        Log log;
        // CreateAdapter owns the runtime from the call on, even when it answers null. The log
        // holds the destruction alone, so no section ran before the refusal.
        EXPECT_EQ(CreateAdapter(new RecordingRuntime(log), MakeEffectEntries(), c.callback, 1, 2), nullptr) << c.what;
        EXPECT_EQ(log, Log{"destroyed"}) << c.what;
    }
}

// An adapter whose table is empty: every operation falls back and nothing
// reaches the runtime, which the adapter then never destroys.
class AbsentEntriesTest : public AdapterFixture {
protected:
    void SetUp() override { create(EffectEntries{}); }
    void TearDown() override {
        // The close request clears runtime, and with no entries nothing deletes the object, so the
        // pointer is saved first and deleted after the adapter is gone.
        RecordingRuntime* orphan = runtime;
        AdapterFixture::TearDown();
        delete orphan;
    }
};

TEST_F(AbsentEntriesTest, EveryOperationFallsBackAndNothingReachesTheRuntime) {
    std::array<char, 64> text{};
    // A marker that shows any text request writing into the buffer, as -7 does for the audio
    // output.
    text[0] = '#';
    void* chunk = nullptr;
    std::string name = "Renamed";
    float in[1] = {0.25f};
    float out[1] = {-7.0f};
    float* inputs[2] = {in, in};
    float* outputs[2] = {out, out};
    log.clear();

    EXPECT_EQ(dispatch(vst2::effOpen), 0);
    EXPECT_EQ(dispatch(vst2::effMainsChanged, 0, 1), 0);
    EXPECT_EQ(dispatch(vst2::effGetChunk, 0, 0, &chunk), 0);
    EXPECT_EQ(dispatch(vst2::effSetChunk, 0, 4, text.data()), 0);
    EXPECT_EQ(dispatch(vst2::effGetEffectName, 0, 0, text.data()), 0);
    EXPECT_EQ(dispatch(vst2::effGetVendorString, 0, 0, text.data()), 0);
    EXPECT_EQ(dispatch(vst2::effGetProductString, 0, 0, text.data()), 0);
    EXPECT_EQ(dispatch(vst2::effGetVendorVersion), 0);
    EXPECT_EQ(dispatch(vst2::effGetProgramNameIndexed, 0, 0, text.data()), 0);
    dispatch(vst2::effGetParamName, 0, 0, text.data());
    dispatch(vst2::effGetProgramName, 0, 0, text.data());
    dispatch(vst2::effSetProgramName, 0, 0, name.data());
    effect()->setParameter(effect(), 0, 0.5f);
    EXPECT_EQ(effect()->getParameter(effect(), 0), 0.0f);
    effect()->processReplacing(effect(), inputs, outputs, 1);
    dispatch(vst2::effMainsChanged, 0, 0);

    EXPECT_EQ(text[0], '#');
    EXPECT_EQ(out[0], -7.0f);
    EXPECT_EQ(chunk, nullptr);
    EXPECT_EQ(runtime->ProgramName, "Initial");
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(effect()->numInputs, 0) << "the set-up entry is absent too";
}

}  // namespace
