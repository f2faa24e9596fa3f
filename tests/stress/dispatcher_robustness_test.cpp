// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and careless host calls through the record: unknown opcodes, null
// buffers, parameter numbers outside the declared ones and chunk sizes that
// cannot be real. Each must answer the fall-back and leave the instance's
// state (its chunk) exactly as it was.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vst2::Int32;
using vst2::IntPtr;

// Drives the plug-in's dispatcher from tables of calls, each row giving the arguments and the
// expected answer. The fixture prepares a started instance, a foreign chunk, a text buffer and an
// event list; the parameterised test then takes a snapshot of the state, makes the call, and
// compares the answer and a second snapshot. A row names its pointer by an enumerator because the
// tables are built before any fixture exists, and pointerFor turns that into an address in the
// fixture's own buffers. Two plain tests at the end cover the parameter functions and an event
// list with empty slots.
enum class Pointer { Null, TextBuffer, OtherChunk, EventsWithHoles };

// One dispatcher call in argument order, then the answer it must give. The value has pointer width
// because some chunk sizes below do not fit in 32 bits.
struct DispatchCase {
    const char* name;
    Int32 opcode;
    Int32 index;
    IntPtr value;
    Pointer pointer;
    IntPtr answer;
};

// Lets GoogleTest print a failing case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const DispatchCase& c) { return out << c.name; }

// Sizes that do not fit the 32 bits of a chunk size reach the plug-in only
// where the pointer-sized value is wider: on a 32-bit build the ends of the
// host's range are the IntMax and IntMin cases.
#if INTPTR_MAX > INT32_MAX
constexpr IntPtr kHugeSize = IntPtr{1} << 40;
// A size whose low 32 bits are a plausible chunk length.
constexpr IntPtr kWrappingSize = (IntPtr{1} << 32) + 260;
#endif

// Copies the chunk out, so a snapshot neither changes with later calls nor depends on the instance
// still existing. A failed request gives an empty vector.
std::vector<char> StateOf(HostedPlugin& plugin) {
    void* data = nullptr;
    const IntPtr size = plugin.dispatch(vst2::effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const char* bytes = static_cast<const char*>(data);
    return std::vector<char>(bytes, bytes + size);
}

class DispatcherRobustness : public testing::TestWithParam<DispatchCase> {
protected:
    // A fatal assertion here keeps the test body from running, so no case is judged against a
    // half-prepared fixture.
    void SetUp() override {
        ASSERT_TRUE(plugin.created());
        plugin.start(48000.0f, 512);
        // Read as unsigned, -5 would become 4294967291 and send a loop far past the two slots.
        events.numEvents = -5;
        // A valid chunk of another instance whose sliders all differ from
        // this one's: accepting it by mistake would show in the state.
        HostedPlugin other;
        other.start(48000.0f, 512);
        // Moves each value to the farther end of its range: 0.3 becomes 1 and 0.5 becomes 0, a
        // change of at least 0.5.
        for (Int32 p = 0; p < kParameterCount; ++p) other.setParameter(p, plugin.getParameter(p) < 0.5f ? 1.0f : 0.0f);
        // The copy is needed because the other instance is destroyed when SetUp returns.
        otherChunk = StateOf(other);
        ASSERT_FALSE(otherChunk.empty());
        // If the two chunks were equal, loading the foreign one would leave the state looking
        // untouched and the chunk cases would prove nothing.
        ASSERT_NE(otherChunk, StateOf(plugin));
    }

    void* pointerFor(Pointer pointer) {
        switch (pointer) {
        case Pointer::Null:
            return nullptr;
        case Pointer::TextBuffer:
            return text.data();
        case Pointer::OtherChunk:
            return otherChunk.data();
        case Pointer::EventsWithHoles:
            return &events;
        }
        // Reached only by a value outside the enumeration.
        return nullptr;
    }

    // GoogleTest builds a new fixture for each case, so nothing one case does to the instance
    // carries into the next.
    HostedPlugin plugin;
    std::vector<char> otherChunk;
    std::array<char, 512> text{};
    // Two slots, both empty; a negative count must not be read as a length.
    vst2::VstEvents events{};
};

TEST_P(DispatcherRobustness, AnswersTheFallBackAndChangesNothing) {
    const DispatchCase& c = GetParam();
    // Must be taken before the call; it is the reference for the comparison afterwards.
    const std::vector<char> before = StateOf(plugin);
    // A filler other than zero makes even a lone string terminator written by the call visible.
    text.fill('#');

    EXPECT_EQ(plugin.dispatch(c.opcode, c.index, c.value, pointerFor(c.pointer)), c.answer);

    EXPECT_EQ(StateOf(plugin), before);
    if (c.pointer == Pointer::TextBuffer) {
        // Both strings are built with an explicit length, so all 512 bytes are compared and a zero
        // byte does not end the comparison early.
        EXPECT_EQ(std::string(text.data(), text.size()), std::string(text.size(), '#')) << "buffer written";
    }
}

// Small numbers, one far above them, -1 and both ends of the 32-bit range. Rows that pass the text
// buffer also check that nothing is written to it.
const DispatchCase kUnknownOpcodes[] = {
    {"Opcode9", 9, 0, 0, Pointer::TextBuffer, 0},      {"Opcode16", 16, 0, 0, Pointer::TextBuffer, 0},
    {"Opcode30", 30, 0, 0, Pointer::TextBuffer, 0},    {"Opcode80", 80, 0, 0, Pointer::TextBuffer, 0},
    {"Opcode4096", 4096, 0, 0, Pointer::Null, 0},      {"OpcodeMinus1", -1, 0, 0, Pointer::TextBuffer, 0},
    {"OpcodeIntMax", INT_MAX, 0, 0, Pointer::Null, 0}, {"OpcodeIntMin", INT_MIN, 0, 0, Pointer::Null, 0},
};
// The row's name becomes part of the test's name, so it must be unique within its table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(UnknownOpcodes, DispatcherRobustness, testing::ValuesIn(kUnknownOpcodes),
                         [](const auto& info) { return std::string(info.param.name); });

// Index and value stay 0 throughout, which leaves the null pointer as the one odd thing about each
// call.
const DispatchCase kNullBuffers[] = {
    {"SetProgramName", vst2::effSetProgramName, 0, 0, Pointer::Null, 0},
    {"GetProgramName", vst2::effGetProgramName, 0, 0, Pointer::Null, 0},
    {"GetParamLabel", vst2::effGetParamLabel, 0, 0, Pointer::Null, 0},
    {"GetParamDisplay", vst2::effGetParamDisplay, 0, 0, Pointer::Null, 0},
    {"GetParamName", vst2::effGetParamName, 0, 0, Pointer::Null, 0},
    {"EditGetRect", vst2::effEditGetRect, 0, 0, Pointer::Null, 0},
    {"GetChunk", vst2::effGetChunk, 0, 0, Pointer::Null, 0},
    {"ProcessEvents", vst2::effProcessEvents, 0, 0, Pointer::Null, 0},
    {"GetProgramNameIndexed", vst2::effGetProgramNameIndexed, 0, 0, Pointer::Null, 0},
    {"GetEffectName", vst2::effGetEffectName, 0, 0, Pointer::Null, 0},
    {"GetVendorString", vst2::effGetVendorString, 0, 0, Pointer::Null, 0},
    {"GetProductString", vst2::effGetProductString, 0, 0, Pointer::Null, 0},
    {"CanDo", vst2::effCanDo, 0, 0, Pointer::Null, 0},
    {"GetParameterProperties", vst2::effGetParameterProperties, 0, 0, Pointer::Null, 0},
    {"GetInputProperties", vst2::effGetInputProperties, 0, 0, Pointer::Null, 0},
};
INSTANTIATE_TEST_SUITE_P(NullBuffers, DispatcherRobustness, testing::ValuesIn(kNullBuffers),
                         [](const auto& info) { return std::string(info.param.name); });

// Parameters are numbered from 0, so kParameterCount is the first number past the end and catches
// a check that is off by one. -1 catches a missing lower bound, and the 32-bit extremes catch
// arithmetic on the index before it is checked. The automation query takes no buffer, so its row
// passes null.
const DispatchCase kParameterIndexes[] = {
    {"LabelMinus1", vst2::effGetParamLabel, -1, 0, Pointer::TextBuffer, 0},
    {"LabelPastTheLast", vst2::effGetParamLabel, kParameterCount, 0, Pointer::TextBuffer, 0},
    {"LabelIntMax", vst2::effGetParamLabel, INT_MAX, 0, Pointer::TextBuffer, 0},
    {"DisplayMinus1", vst2::effGetParamDisplay, -1, 0, Pointer::TextBuffer, 0},
    {"DisplayPastTheLast", vst2::effGetParamDisplay, kParameterCount, 0, Pointer::TextBuffer, 0},
    {"DisplayIntMax", vst2::effGetParamDisplay, INT_MAX, 0, Pointer::TextBuffer, 0},
    {"DisplayIntMin", vst2::effGetParamDisplay, INT_MIN, 0, Pointer::TextBuffer, 0},
    {"NameMinus1", vst2::effGetParamName, -1, 0, Pointer::TextBuffer, 0},
    {"NamePastTheLast", vst2::effGetParamName, kParameterCount, 0, Pointer::TextBuffer, 0},
    {"NameIntMax", vst2::effGetParamName, INT_MAX, 0, Pointer::TextBuffer, 0},
    {"AutomatableIntMin", vst2::effCanBeAutomated, INT_MIN, 0, Pointer::Null, 0},
    {"PropertiesMinus1", vst2::effGetParameterProperties, -1, 0, Pointer::TextBuffer, 0},
    {"PropertiesIntMax", vst2::effGetParameterProperties, INT_MAX, 0, Pointer::TextBuffer, 0},
};
INSTANTIATE_TEST_SUITE_P(ParameterIndexes, DispatcherRobustness, testing::ValuesIn(kParameterIndexes),
                         [](const auto& info) { return std::string(info.param.name); });

// The value is the byte count. Rows with OtherChunk pass real, loadable data, so only the size can
// cause the refusal. Cut to 32 bits, 2 to the power 31 would turn into INT_MIN, 2 to the power 40
// into 0, and kWrappingSize (4294967556) into 260, a believable length that would let the foreign
// chunk in.
const DispatchCase kChunkSizes[] = {
    {"NullWithNoBytes", vst2::effSetChunk, 0, 0, Pointer::Null, 0},
    {"NullWithAChunksBytes", vst2::effSetChunk, 0, 260, Pointer::Null, 0},
    {"NullWithIntMaxBytes", vst2::effSetChunk, 0, INT_MAX, Pointer::Null, 0},
    {"NullAsPresetWithAChunksBytes", vst2::effSetChunk, 1, 260, Pointer::Null, 0},
    {"ChunkWithSizeMinus1", vst2::effSetChunk, 0, -1, Pointer::OtherChunk, 0},
    {"ChunkWithSizeIntMin", vst2::effSetChunk, 0, INT_MIN, Pointer::OtherChunk, 0},
#if INTPTR_MAX > INT32_MAX  // sizes beyond 32 bits: see kHugeSize
    {"NullWithHugeSize", vst2::effSetChunk, 0, kHugeSize, Pointer::Null, 0},
    {"ChunkWithSize2To31", vst2::effSetChunk, 0, IntPtr{1} << 31, Pointer::OtherChunk, 0},
    {"ChunkWithSizeWrappingTo260", vst2::effSetChunk, 0, kWrappingSize, Pointer::OtherChunk, 0},
    {"ChunkWithHugeSize", vst2::effSetChunk, 0, kHugeSize, Pointer::OtherChunk, 0},
#endif
};
INSTANTIATE_TEST_SUITE_P(ChunkSizes, DispatcherRobustness, testing::ValuesIn(kChunkSizes),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the other tables this one expects 1: the call counts as handled even though the list
// yields no events.
const DispatchCase kEventLists[] = {
    {"NegativeCount", vst2::effProcessEvents, 0, 0, Pointer::EventsWithHoles, 1},
};
INSTANTIATE_TEST_SUITE_P(EventLists, DispatcherRobustness, testing::ValuesIn(kEventLists),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DispatcherRobustnessRecord, ParameterNumbersOutsideTheTableDoNothing) {
    HostedPlugin plugin;
    ASSERT_TRUE(plugin.created());
    plugin.start(44100.0f, 64);
    const std::vector<char> before = StateOf(plugin);
    // Covers both neighbours of the valid range, the two sides of the signed 8-bit limit, and the
    // 32-bit extremes.
    for (const Int32 index : {-1, kParameterCount, kParameterCount + 1, 127, 128, INT_MAX, INT_MIN}) {
        // A value other than 0 is needed, since the getter must answer 0 and a stored 0 would go
        // unnoticed.
        plugin.setParameter(index, 0.75f);
        EXPECT_EQ(plugin.getParameter(index), 0.0f) << "parameter " << index;
    }
    EXPECT_EQ(StateOf(plugin), before);
}

// The list is zero-initialised, so its count promises two events while both slots hold null. The
// call must still answer 1, and the empty queue afterwards shows that no event was made up from a
// null slot.
TEST(DispatcherRobustnessRecord, EventListsWithEmptySlotsAreSkipped) {
    HostedPlugin plugin;
    ASSERT_TRUE(plugin.created());
    vst2::VstEvents events{};
    events.numEvents = 2;
    EXPECT_EQ(plugin.dispatch(vst2::effProcessEvents, 0, 0, &events), 1);
    vst2::VstMidiEvent received{};
    EXPECT_FALSE(plugin.adapter().TakeMidiEvent(received));
}

}  // namespace
