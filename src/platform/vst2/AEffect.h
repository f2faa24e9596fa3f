// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 2.x binary interface as hosts see it: the host-facing record, the
// callback signatures, opcodes both ways, flags, and the event and time
// records. Written from the published facts of the interface; the layout is
// pinned below for both pointer sizes because hosts compiled elsewhere read
// these bytes directly.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// 32-bit Windows code can be built with several calling conventions. Naming this one keeps a
// compiler switch from changing how host and effect call each other.
#define VST_CALL __cdecl
#else
#define VST_CALL
#endif

namespace vst2 {

using Int32 = std::int32_t;
using IntPtr = std::intptr_t;

// Declared ahead because the function types below take a pointer to the record, and the record in
// turn holds pointers of those types.
struct AEffect;

using HostCallback = IntPtr(VST_CALL*)(AEffect* effect, Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt);
using DispatcherProc = IntPtr(VST_CALL*)(AEffect* effect, Int32 opcode, Int32 index, IntPtr value, void* ptr,
                                         float opt);
using ProcessProc = void(VST_CALL*)(AEffect* effect, float** inputs, float** outputs, Int32 frames);
using ProcessDoubleProc = void(VST_CALL*)(AEffect* effect, double** inputs, double** outputs, Int32 frames);
using SetParameterProc = void(VST_CALL*)(AEffect* effect, Int32 index, float value);
using GetParameterProc = float(VST_CALL*)(AEffect* effect, Int32 index);

// Puts the first character in the highest byte. Going through unsigned char keeps a negative char
// from spreading its sign over the other bytes, and shifting as unsigned avoids signed overflow.
constexpr Int32 fourCharCode(char a, char b, char c, char d) {
    return static_cast<Int32>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

// The characters are 0x56, 0x73, 0x74 and 0x50, so the value is 0x56737450.
constexpr Int32 kEffectMagic = fourCharCode('V', 's', 't', 'P');

// Order and width of the members are the interface itself: nothing may be inserted, moved or
// resized. Padding differs by pointer size; with 64-bit pointers four bytes follow magic, so that
// dispatcher starts at 8.
struct AEffect {
    Int32 magic;
    DispatcherProc dispatcher;
    ProcessProc process;  // accumulating process, obsolete; hosts no longer call it
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    Int32 numPrograms;
    Int32 numParams;
    Int32 numInputs;
    Int32 numOutputs;
    // A combination of EffectFlags bits.
    Int32 flags;
    // Pointer-wide, so with 64-bit pointers flags ends at 60 and this starts at 64 after four
    // bytes of padding.
    IntPtr resvd1;
    IntPtr resvd2;
    // The effect's delay in samples.
    Int32 initialDelay;
    Int32 realQualities;
    Int32 offQualities;
    float ioRatio;
    // Belongs to the effect's side. AudioEffect stores its own address here, and the trampolines
    // read it back to find the object a host call is meant for.
    void* object;
    void* user;
    Int32 uniqueID;
    Int32 version;
    // Overwrites the output buffers, where process adds to them.
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    // Reserved tail that brings the record to its full size: 136 + 56 = 192 bytes with 64-bit
    // pointers, 88 + 56 = 144 with 32-bit ones.
    char future[56];
};

// Flag bits of AEffect::flags.
enum EffectFlags : Int32 {
    // AudioEffect::setEditor keeps this bit in step with its editor pointer.
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Requests from the host to the effect (dispatcher opcodes).
enum EffectOpcodes : Int32 {
    // The numbers are what crosses the interface, so they are written out and must not be
    // renumbered to close the gaps.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    // value carries the new state: nonzero resumes the effect, zero suspends it.
    effMainsChanged = 12,
    // ptr is an ERect** that the editor points at its own rectangle.
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    // ptr receives the address of the bytes and the answer is their count; a nonzero index asks
    // for one preset instead of the whole bank.
    effGetChunk = 23,
    // Here ptr is the data itself and value its byte count; index means the same as in
    // effGetChunk.
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// effEditKeyDown / effEditKeyUp: the character in index, a virtual key of
// these in value (0 for a key that made a character), the modifiers in opt.
// The answer is 1 when the editor used the key, 0 to leave it to the host.
enum VirtualKey : Int32 {
    vkeyBack = 1,
    vkeyReturn = 4,
    vkeyEscape = 6,
    vkeyUp = 12,
    vkeyDown = 14,
    vkeyEnter = 19,
};
enum KeyModifier : Int32 {
    // Bits that add up: shift with control is 1 + 8 = 9, which arrives in opt as 9.0.
    keyModifierShift = 1 << 0,
    keyModifierAlternate = 1 << 1,
    keyModifierCommand = 1 << 2,
    keyModifierControl = 1 << 3,
};

// Requests from the effect to the host (host callback opcodes).
enum HostOpcodes : Int32 {
    // index names the parameter and opt carries its new value.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Editor rectangle answered to effEditGetRect.
struct ERect {
    // The order is top, left, bottom, right, not x, y, width, height. An editor 400 wide and 300
    // high at the origin is 0, 0, 300, 400.
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

// The tag in VstEvent::type. Read it before casting a VstEvent pointer to one of the fuller
// records below.
enum EventTypes : Int32 {
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// The common head of the event records: the first four members are the same in each, so type can
// be read through this view whatever the event is.
struct VstEvent {
    Int32 type;
    Int32 byteSize;
    // Position of the event in sample frames, counted from the start of the block.
    Int32 deltaFrames;
    Int32 flags;
    char data[16];
};

struct VstMidiEvent {
    Int32 type;
    Int32 byteSize;
    Int32 deltaFrames;
    Int32 flags;
    Int32 noteLength;
    Int32 noteOffset;
    // A short MIDI message takes at most three of these bytes, status first.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// Unlike the other two events this one holds pointers, so its size depends on the target: 48 or 32
// bytes.
struct VstMidiSysexEvent {
    Int32 type;
    Int32 byteSize;
    Int32 deltaFrames;
    Int32 flags;
    // Length of the data behind sysexDump, which lies outside this record.
    Int32 dumpBytes;
    IntPtr resvd1;
    char* sysexDump;
    IntPtr resvd2;
};

// A list of events; hosts allocate it with room for numEvents pointers, the
// declared two being the minimum.
struct VstEvents {
    // The bound for walking events. It may exceed the declared two, so neither the array's extent
    // nor sizeof(VstEvents) tells how long the list is.
    Int32 numEvents;
    IntPtr reserved;
    VstEvent* events[2];
};

// What a host may ask about one parameter (effGetParameterProperties): its
// names and, for stepped controls, how it steps. Flags say which fields count.
enum ParameterFlags : Int32 {
    kVstParameterIsSwitch = 1 << 0,
    // Covers minInteger and maxInteger; the next two flags cover the float steps and the integer
    // steps.
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
    kVstParameterSupportsDisplayIndex = 1 << 4,
    kVstParameterSupportsDisplayCategory = 1 << 5,
    kVstParameterCanRamp = 1 << 6,
};

// These lengths include the terminator, leaving 63, 7 and 23 characters of text.
constexpr int kVstMaxLabelLen = 64;
constexpr int kVstMaxShortLabelLen = 8;
constexpr int kVstMaxCategLabelLen = 24;

// The members fall on their natural alignment without padding: 12 bytes of floats, 64 of label, 20
// of integers, 8 of short label, 8 of 16-bit fields, then 24 + 16, which makes 152.
struct VstParameterProperties {
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kVstMaxLabelLen];
    Int32 flags;
    Int32 minInteger;
    Int32 maxInteger;
    Int32 stepInteger;
    Int32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];
    std::int16_t displayIndex;
    std::int16_t category;
    std::int16_t numParametersInCategory;
    std::int16_t reserved;
    char categoryLabel[kVstMaxCategLabelLen];
    char future[16];
};

enum TimeInfoFlags : Int32 {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    // From here on the bits say which VstTimeInfo fields the host filled in. samplePos and
    // sampleRate have no such bit.
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

// Eight doubles come first and six 32-bit integers after them, 64 + 24 = 88 bytes, so the layout
// is the same whether doubles align to four bytes or eight.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    // Musical position in quarter notes.
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    Int32 timeSigNumerator;
    Int32 timeSigDenominator;
    Int32 smpteOffset;
    Int32 smpteFrameRate;
    Int32 samplesToNextClock;
    // TimeInfoFlags; test the matching bit before using an optional field.
    Int32 flags;
};

// Layout pins. Hosts built with other compilers read these records by offset.
constexpr bool kPointers64 = sizeof(void*) == 8;
// The pins below choose between two offsets, so any other pointer size has to stop here.
static_assert(sizeof(void*) == 8 || sizeof(void*) == 4, "only 32- and 64-bit targets are supported");
static_assert(offsetof(AEffect, dispatcher) == (kPointers64 ? 8 : 4));
// One padded magic and four pointers: 8 + 32 = 40, or 4 + 16 = 20.
static_assert(offsetof(AEffect, numPrograms) == (kPointers64 ? 40 : 20));
static_assert(offsetof(AEffect, flags) == (kPointers64 ? 56 : 36));
static_assert(offsetof(AEffect, resvd1) == (kPointers64 ? 64 : 40));
static_assert(offsetof(AEffect, initialDelay) == (kPointers64 ? 80 : 48));
// Three integers and a float follow offset 80 or 48, giving 96 or 64.
static_assert(offsetof(AEffect, object) == (kPointers64 ? 96 : 64));
static_assert(offsetof(AEffect, uniqueID) == (kPointers64 ? 112 : 72));
static_assert(offsetof(AEffect, version) == (kPointers64 ? 116 : 76));
static_assert(offsetof(AEffect, processReplacing) == (kPointers64 ? 120 : 80));
static_assert(offsetof(AEffect, processDoubleReplacing) == (kPointers64 ? 128 : 84));
static_assert(sizeof(AEffect) == (kPointers64 ? 192 : 144));
static_assert(sizeof(ERect) == 8);
static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
// 20 bytes of integers come first. 64-bit pointers need four of padding and then three times
// eight, 48 in all; 32-bit ones need no padding and end at 32.
static_assert(sizeof(VstMidiSysexEvent) == (kPointers64 ? 48 : 32));
static_assert(offsetof(VstMidiSysexEvent, sysexDump) == (kPointers64 ? 32 : 24));
// The pointer-wide reserved sits between the count and the list: 4 + 4 of padding + 8, or 4 + 4.
static_assert(offsetof(VstEvents, events) == (kPointers64 ? 16 : 8));
static_assert(sizeof(VstTimeInfo) == 88);
// No pointers inside: the same 152 bytes on both pointer sizes.
static_assert(sizeof(VstParameterProperties) == 152);
static_assert(offsetof(VstParameterProperties, label) == 12);
static_assert(offsetof(VstParameterProperties, flags) == 76);
static_assert(offsetof(VstParameterProperties, shortLabel) == 96);
static_assert(offsetof(VstParameterProperties, displayIndex) == 104);
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112);
static_assert(offsetof(VstTimeInfo, tempo) == 32);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
// The last of six integers: 64 + 5 * 4 = 84.
static_assert(offsetof(VstTimeInfo, flags) == 84);

}  // namespace vst2
