// SPDX-License-Identifier: GPL-3.0-or-later
// The VST3 binary interface as this plug-in and its test host speak it: the
// scalar types, result codes, interface ids, the interfaces an audio effect
// with an editor implements or calls (as abstract classes whose vtables are
// the interface's slots, in order) and the structures they pass. Only what
// the effect and the test host use is declared; everything is checked below
// against the layout each target must have.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(_WIN32) && !defined(_WIN64)
// Every interface method, and GetPluginFactory, pushes `this` and its
// arguments on the stack and lets the callee pop them.
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif

namespace vst3 {

using int16 = std::int16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using tresult = std::int32_t;
using TBool = std::uint8_t;
using char8 = char;
using char16 = char16_t;
using FIDString = const char8*;
using ParamID = std::uint32_t;
using ParamValue = double;
using SpeakerArrangement = std::uint64_t;
using String128 = char16[128];

// Result codes: COM's values on Windows, small integers elsewhere. Success
// is 0 everywhere, so callers compare with Ok rather than test the truth.
#if defined(_WIN32)
inline constexpr tresult kResultOk = 0;
// Ok and True are the same number, so no caller can tell one from the other.
inline constexpr tresult kResultTrue = 0;
// Positive, so a test for negative codes, as COM's SUCCEEDED macro makes, counts this as success;
// only a comparison with kResultOk tells them apart.
inline constexpr tresult kResultFalse = 1;
// The literal is too large for a signed 32-bit integer; the cast keeps its bits and makes it
// negative, here -2147467262. The five codes below work the same way.
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
// Here this is the one negative code; the other failures are positive, so testing the sign would
// miss them.
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

// A 16-byte interface or class id. Written as four 32-bit words; the bytes
// follow COM's GUID order on Windows and plain big-endian words elsewhere.
struct Uid {
    // Exactly 16 raw bytes with no terminator, zero until filled, so the array can be compared or
    // copied as a block.
    std::array<char, 16> bytes{};

    // Runs at compile time, which lets the assertions at the end of this header check single
    // bytes. With a first word of 0x7A4D811C the id begins 1C 81 4D 7A on Windows and 7A 4D 81 1C
    // elsewhere.
    static constexpr Uid FromWords(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
        Uid id;
        // Writes one word at four successive bytes. Big-endian shifts by 24, 16, 8, 0;
        // little-endian by 0, 8, 16, 24.
        const auto put = [&id](int at, uint32 word, bool bigEndian) {
            for (int k = 0; k < 4; ++k)
                id.bytes[static_cast<std::size_t>(at + k)] =
                    static_cast<char>((word >> (bigEndian ? 24 - 8 * k : 8 * k)) & 0xFF);
        };
#if defined(_WIN32)
        // A GUID starts with a 32-bit field, stored little-endian on Windows.
        put(0, l1, false);
        // The second word holds two 16-bit fields. Each is byte-swapped on its own while their
        // order stays: 0x52114A1F becomes 11 52 1F 4A. Swapping the word as a whole would give 1F
        // 4A 11 52, a different id.
        id.bytes[4] = static_cast<char>((l2 >> 16) & 0xFF);
        id.bytes[5] = static_cast<char>((l2 >> 24) & 0xFF);
        id.bytes[6] = static_cast<char>(l2 & 0xFF);
        id.bytes[7] = static_cast<char>((l2 >> 8) & 0xFF);
#else
        put(0, l1, true);
        put(4, l2, true);
#endif
        // A GUID's last eight bytes are a plain byte array, so they are in the same order on every
        // platform.
        put(8, l3, true);
        put(12, l4, true);
        return id;
    }

    // Points into this Uid and is valid only as long as it lives. Readers must take 16 bytes,
    // since no NUL ends them.
    const char* data() const { return bytes.data(); }
    // Whether 16 bytes a host passed (never NUL-terminated text) are this id.
    bool Is(const void* other) const { return other != nullptr && std::memcmp(bytes.data(), other, 16) == 0; }
};

namespace iid {
// The same id as COM's IUnknown. These words are a contract with separately built hosts: one
// changed digit and a query for that interface no longer matches.
inline constexpr Uid FUnknown = Uid::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
inline constexpr Uid IPluginBase = Uid::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr Uid IPluginFactory = Uid::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
// Each factory version has its own id although it extends the one before, so a host can ask for
// the newest and fall back.
inline constexpr Uid IPluginFactory2 = Uid::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr Uid IPluginFactory3 = Uid::FromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
inline constexpr Uid IComponent = Uid::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr Uid IAudioProcessor = Uid::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr Uid IProcessContextRequirements = Uid::FromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
inline constexpr Uid IEditController = Uid::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr Uid IComponentHandler = Uid::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr Uid IHostApplication = Uid::FromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
inline constexpr Uid IBStream = Uid::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr Uid IParameterChanges = Uid::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr Uid IParamValueQueue = Uid::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr Uid IPlugView = Uid::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
// Not derived from IPlugView, so it has its own vtable, and a query for it must return the pointer
// to that base of the view, not the IPlugView pointer.
inline constexpr Uid IPlugViewContentScaleSupport = Uid::FromWords(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr Uid IPlugFrame = Uid::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr Uid IRunLoop = Uid::FromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr Uid IEventHandler = Uid::FromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
inline constexpr Uid ITimerHandler = Uid::FromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
inline constexpr Uid IUnitInfo = Uid::FromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
inline constexpr Uid IUnitHandler = Uid::FromWords(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
}  // namespace iid

// Constants the effect and its host use.
enum MediaType : int32 { kAudio = 0, kEvent = 1 };
// The methods and structures carry these as plain int32, so an implementation can receive numbers
// outside the enumeration and has to check them.
enum BusDirection : int32 { kInput = 0, kOutput = 1 };
enum BusType : int32 { kMain = 0, kAux = 1 };
// A bit for BusInfo::flags.
inline constexpr uint32 kDefaultActive = 0x1;
// Also decides which member of the AudioBusBuffers union is valid.
enum SymbolicSampleSize : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessMode : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
// An arrangement is a mask with one bit per speaker, so the number of set bits is the channel
// count: 0x3 has two, 0x80000 has one.
inline constexpr SpeakerArrangement kStereo = 0x3;
inline constexpr SpeakerArrangement kMono = 0x80000;
// The largest int32, for the cardinality field of the class structures.
inline constexpr int32 kManyInstances = 0x7FFFFFFF;
inline constexpr int32 kFactoryUnicode = 0x10;
inline constexpr uint32 kNoTail = 0;
// All bits set, 4294967295, so no real parameter may take this id.
inline constexpr uint32 kNoParamId = 0xFFFFFFFF;
namespace ParameterFlag {
// Separate bits, combined with OR in ParameterInfo::flags; a list that can be automated has 0x1 |
// 0x8 = 0x9.
inline constexpr int32 kCanAutomate = 0x1;
inline constexpr int32 kIsReadOnly = 0x2;
inline constexpr int32 kIsList = 0x8;
inline constexpr int32 kIsProgramChange = 0x8000;
inline constexpr int32 kIsBypass = 0x10000;
}  // namespace ParameterFlag
namespace RestartFlag {
// Bits for IComponentHandler::restartComponent. Several changes can go in one call, such as 0x4 |
// 0x10 = 0x14 for values and titles.
inline constexpr int32 kParamValuesChanged = 0x4;
inline constexpr int32 kLatencyChanged = 0x8;
inline constexpr int32 kParamTitlesChanged = 0x10;
}  // namespace RestartFlag
// Zero is a real unit id, which is why the absent parent and absent list below are -1.
inline constexpr int32 kRootUnitId = 0;
inline constexpr int32 kNoParentUnitId = -1;
inline constexpr int32 kNoProgramListId = -1;
// Shares -1 with kNoProgramListId but is passed as a program index, where it means the whole list
// has changed.
inline constexpr int32 kAllProgramInvalid = -1;
enum SeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };
// These strings cross the binary boundary as text, so they must be compared by content; a host's
// copy has another address.
inline constexpr const char* kAudioModuleClass = "Audio Module Class";
inline constexpr const char* kEditorViewType = "editor";
// With this type the parent passed to attached is an X window id carried in the pointer's bits,
// not an address to follow. With the next one it is a window handle.
inline constexpr const char* kPlatformX11 = "X11EmbedWindowID";
inline constexpr const char* kPlatformHwnd = "HWND";

// Structures, in the compiler's default layout (which the interface's packing
// equals on every target: no member needs more than 8-byte alignment).
struct PFactoryInfo {
    // The text fields have fixed sizes that include the terminating NUL, so a vendor name holds at
    // most 63 characters and longer text must be cut.
    char8 vendor[64];
    char8 url[256];
    char8 email[128];
    int32 flags;
};

// The cid is 16 raw bytes, to be copied by length; string functions would stop at a zero byte
// inside it.
struct PClassInfo {
    char cid[16];
    int32 cardinality;
    char8 category[32];
    char8 name[64];
};

// Begins with the fields of PClassInfo in the same places, then adds to them from byte 116 on.
struct PClassInfo2 {
    char cid[16];
    int32 cardinality;
    char8 category[32];
    char8 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char8 vendor[64];
    char8 version[64];
    char8 sdkVersion[64];
};

// Only the name, vendor and version texts widen to 16 bits; category and subCategories stay 8-bit,
// so the fields after the name sit at other offsets than in PClassInfo2.
struct PClassInfoW {
    char cid[16];
    int32 cardinality;
    char8 category[32];
    char16 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char16 vendor[64];
    char16 version[64];
    char16 sdkVersion[64];
};

struct BusInfo {
    int32 mediaType;
    int32 direction;
    int32 channelCount;
    String128 name;
    int32 busType;
    uint32 flags;
};

struct RoutingInfo {
    int32 mediaType;
    int32 busIndex;
    int32 channel;
};

// Three int32 fill 12 bytes, and 4 bytes of padding put the sample rate at 16.
struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    double sampleRate;
};

// Four bytes of padding follow numChannels so that the 64-bit flags start at 8. The flags hold one
// bit per channel, and the channel pointer leads to an array of numChannels pointers.
struct AudioBusBuffers {
    int32 numChannels;
    uint64 silenceFlags;
    // Nothing in this structure says which member is in use; ProcessData::symbolicSampleSize does.
    // Reading the wrong one would take floats for doubles.
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

// ProcessData needs only pointers to these. IParameterChanges is defined further down; the other
// two stay incomplete in this header, so their pointers can be passed on or tested for null but
// not followed.
class IParameterChanges;
class IEventList;
struct ProcessContext;

// One block of audio. The inputs and outputs arrays have numInputs and numOutputs buses, and each
// channel in them holds numSamples samples.
struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

// A stepCount of 0 means a continuous parameter; n means n + 1 distinct values, so a switch has 1.
// The default is normalised, from 0 to 1, whatever the plain range is.
struct ParameterInfo {
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    int32 unitId;
    int32 flags;
};

// The root unit has id kRootUnitId and parent kNoParentUnitId; a unit without programs has
// kNoProgramListId.
struct UnitInfo {
    int32 id;
    int32 parentUnitId;
    String128 name;
    int32 programListId;
};

struct ProgramListInfo {
    int32 id;
    String128 name;
    int32 programCount;
};

// Edges, not a size: the width is right - left, so left 10 and right 810 make 800.
struct ViewRect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

// Interfaces: pure slots in the interface's order, no destructor (which would
// add slots of its own). Where the interface passes a structure by reference,
// it is declared as the pointer it is at the binary level, so that a null
// from a host can be checked rather than assumed away.
class FUnknown {
public:
    // The iid is 16 raw bytes, for Uid::Is. On success the callee stores a pointer to the
    // requested interface and adds a reference, which the caller must release.
    virtual tresult VST3_CALL queryInterface(const char* iid, void** obj) = 0;
    // Both calls return the new count. Lifetime goes through them alone: without a virtual
    // destructor, deleting through an interface pointer is undefined.
    virtual uint32 VST3_CALL addRef() = 0;
    virtual uint32 VST3_CALL release() = 0;
};

// A derived interface's slots follow its base's, so initialize is the fourth slot. Reordering,
// inserting or overloading methods in these classes shifts calls into the wrong function.
class IPluginBase : public FUnknown {
public:
    // The context arrives as a bare FUnknown; the host's other interfaces are reached by
    // queryInterface on it.
    virtual tresult VST3_CALL initialize(FUnknown* context) = 0;
    virtual tresult VST3_CALL terminate() = 0;
};

class IPluginFactory : public FUnknown {
public:
    virtual tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 VST3_CALL countClasses() = 0;
    virtual tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) = 0;
    // Both ids are raw 16-byte values: cid chooses the class, iid the interface wanted on the new
    // object.
    virtual tresult VST3_CALL createInstance(const char* cid, const char* iid, void** obj) = 0;
};

// New slots come only at the end, so the same pointer also serves a host that knows just
// IPluginFactory.
class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
    virtual tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult VST3_CALL setHostContext(FUnknown* context) = 0;
};

class IBStream : public FUnknown {
public:
    // The count really moved comes back through the last pointer, apart from the result code; a
    // short read shows there.
    virtual tresult VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    // The offset is signed, so it can go back from the current position or the end; mode is a
    // SeekMode.
    virtual tresult VST3_CALL seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult VST3_CALL tell(int64* pos) = 0;
};

class IComponent : public IPluginBase {
public:
    // Writes 16 bytes into the caller's buffer, with no terminator.
    virtual tresult VST3_CALL getControllerClassId(char* classId) = 0;
    virtual tresult VST3_CALL setIoMode(int32 mode) = 0;
    virtual int32 VST3_CALL getBusCount(int32 type, int32 dir) = 0;
    virtual tresult VST3_CALL getBusInfo(int32 type, int32 dir, int32 index, BusInfo* bus) = 0;
    virtual tresult VST3_CALL getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
    virtual tresult VST3_CALL activateBus(int32 type, int32 dir, int32 index, TBool state) = 0;
    virtual tresult VST3_CALL setActive(TBool state) = 0;
    virtual tresult VST3_CALL setState(IBStream* state) = 0;
    virtual tresult VST3_CALL getState(IBStream* state) = 0;
};

// Derived from FUnknown, not IComponent, so an object offering both has two vtables and hosts
// cross between them by queryInterface.
class IAudioProcessor : public FUnknown {
public:
    // Each pointer leads to an array with one arrangement per bus, its length in the count that
    // follows.
    virtual tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                                 int32 numOuts) = 0;
    virtual tresult VST3_CALL getBusArrangement(int32 dir, int32 index, SpeakerArrangement* arr) = 0;
    virtual tresult VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) = 0;
    // A host keeps the value it read; a change has to be announced with kLatencyChanged.
    virtual uint32 VST3_CALL getLatencySamples() = 0;
    virtual tresult VST3_CALL setupProcessing(ProcessSetup* setup) = 0;
    virtual tresult VST3_CALL setProcessing(TBool state) = 0;
    // Called on the host's audio thread, so an implementation must not block or wait for the user
    // interface.
    virtual tresult VST3_CALL process(ProcessData* data) = 0;
    virtual uint32 VST3_CALL getTailSamples() = 0;
};

class IProcessContextRequirements : public FUnknown {
public:
    // Returns a mask of the ProcessContext fields the effect needs; 0 asks for none.
    virtual uint32 VST3_CALL getProcessContextRequirements() = 0;
};

// Implemented by the host and called by the controller. A gesture is one beginEdit, any number of
// performEdit calls and one endEdit for the same id, which lets the host record it as a unit.
class IComponentHandler : public FUnknown {
public:
    virtual tresult VST3_CALL beginEdit(ParamID id) = 0;
    virtual tresult VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult VST3_CALL endEdit(ParamID id) = 0;
    virtual tresult VST3_CALL restartComponent(int32 flags) = 0;
};

class IPlugView;

class IEditController : public IPluginBase {
public:
    // Receives the state the component wrote, so that the controller shows the same values;
    // setState below carries the controller's own.
    virtual tresult VST3_CALL setComponentState(IBStream* state) = 0;
    // IComponent has setState and getState with the same signatures. A class deriving from both
    // interfaces overrides both pairs with one function each and cannot tell which was called.
    virtual tresult VST3_CALL setState(IBStream* state) = 0;
    virtual tresult VST3_CALL getState(IBStream* state) = 0;
    virtual int32 VST3_CALL getParameterCount() = 0;
    // Takes a position from 0 to the count - 1, while the methods below take the ParamID found in
    // the structure; the two need not be equal.
    virtual tresult VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo* info) = 0;
    // The buffer is a String128 whose size is not passed: write at most 127 characters and the
    // NUL.
    virtual tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* string) = 0;
    virtual tresult VST3_CALL getParamValueByString(ParamID id, char16* string, ParamValue* valueNormalized) = 0;
    virtual ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue VST3_CALL getParamNormalized(ParamID id) = 0;
    virtual tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
    // The caller receives a reference it must release, which fits a view whose count starts at 1.
    virtual IPlugView* VST3_CALL createView(FIDString name) = 0;
};

class IUnitInfo : public FUnknown {
public:
    virtual int32 VST3_CALL getUnitCount() = 0;
    virtual tresult VST3_CALL getUnitInfo(int32 unitIndex, UnitInfo* info) = 0;
    virtual int32 VST3_CALL getProgramListCount() = 0;
    virtual tresult VST3_CALL getProgramListInfo(int32 listIndex, ProgramListInfo* info) = 0;
    // Takes the list's id from ProgramListInfo, not the listIndex used one method above.
    virtual tresult VST3_CALL getProgramName(int32 listId, int32 programIndex, char16* name) = 0;
    virtual tresult VST3_CALL getProgramInfo(int32 listId, int32 programIndex, const char8* attributeId,
                                             char16* value) = 0;
    virtual tresult VST3_CALL hasProgramPitchNames(int32 listId, int32 programIndex) = 0;
    virtual tresult VST3_CALL getProgramPitchName(int32 listId, int32 programIndex, int16 midiPitch, char16* name) = 0;
    virtual int32 VST3_CALL getSelectedUnit() = 0;
    virtual tresult VST3_CALL selectUnit(int32 unitId) = 0;
    virtual tresult VST3_CALL getUnitByBus(int32 type, int32 dir, int32 busIndex, int32 channel, int32* unitId) = 0;
    virtual tresult VST3_CALL setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;
};

// The host's side of IUnitInfo, with an id of its own, reached by queryInterface on the component
// handler.
class IUnitHandler : public FUnknown {
public:
    virtual tresult VST3_CALL notifyUnitSelection(int32 unitId) = 0;
    virtual tresult VST3_CALL notifyProgramListChange(int32 listId, int32 programIndex) = 0;
};

// The changes of one parameter within one block, each a sample offset from the block's start and a
// normalised value.
class IParamValueQueue : public FUnknown {
public:
    virtual ParamID VST3_CALL getParameterId() = 0;
    virtual int32 VST3_CALL getPointCount() = 0;
    virtual tresult VST3_CALL getPoint(int32 index, int32* sampleOffset, ParamValue* value) = 0;
    virtual tresult VST3_CALL addPoint(int32 sampleOffset, ParamValue value, int32* index) = 0;
};

class IParameterChanges : public FUnknown {
public:
    virtual int32 VST3_CALL getParameterCount() = 0;
    virtual IParamValueQueue* VST3_CALL getParameterData(int32 index) = 0;
    // The id is passed by address, as the interface has a reference here; the new queue's position
    // comes back through index.
    virtual IParamValueQueue* VST3_CALL addParameterData(const ParamID* id, int32* index) = 0;
};

class IHostApplication : public FUnknown {
public:
    virtual tresult VST3_CALL getName(char16* name) = 0;
    // The ids are not const here, unlike in IPluginFactory, so Uid::data() cannot be passed
    // without a cast or a copy.
    virtual tresult VST3_CALL createInstance(char* cid, char* iid, void** obj) = 0;
};

class IPlugFrame : public FUnknown {
public:
    // The view asks and the host decides; a host that agrees calls the view's onSize with the new
    // rectangle.
    virtual tresult VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugView : public FUnknown {
public:
    virtual tresult VST3_CALL isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult VST3_CALL attached(void* parent, FIDString type) = 0;
    virtual tresult VST3_CALL removed() = 0;
    virtual tresult VST3_CALL onWheel(float distance) = 0;
    virtual tresult VST3_CALL onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult VST3_CALL onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult VST3_CALL getSize(ViewRect* size) = 0;
    virtual tresult VST3_CALL onSize(ViewRect* newSize) = 0;
    virtual tresult VST3_CALL onFocus(TBool state) = 0;
    virtual tresult VST3_CALL setFrame(IPlugFrame* frame) = 0;
    virtual tresult VST3_CALL canResize() = 0;
    // Works in place: the view changes the rectangle to a size it can take.
    virtual tresult VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;
};

// The host's scale for a view (physical pixels per logical one), reached by
// queryInterface on the view.
class IPlugViewContentScaleSupport : public FUnknown {
public:
    virtual tresult VST3_CALL setContentScaleFactor(float factor) = 0;
};

// The Linux host's event loop, reached from the frame or the host context.
class IEventHandler : public FUnknown {
public:
    virtual void VST3_CALL onFDIsSet(int fd) = 0;
};

class ITimerHandler : public FUnknown {
public:
    virtual void VST3_CALL onTimer() = 0;
};

class IRunLoop : public FUnknown {
public:
    // The handler is also the key for unregistering, so the same interface pointer has to be given
    // back. An object that is both event and timer handler has a different address for each role.
    virtual tresult VST3_CALL registerEventHandler(IEventHandler* handler, int fd) = 0;
    virtual tresult VST3_CALL unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult VST3_CALL registerTimer(ITimerHandler* handler, uint64 milliseconds) = 0;
    virtual tresult VST3_CALL unregisterTimer(ITimerHandler* handler) = 0;
};

// The layouts every target must have (x86-64 for Linux and Windows alike,
// and 32-bit Windows where pointers shrink and doubles still align on 8).
static_assert(sizeof(PFactoryInfo) == 452 && offsetof(PFactoryInfo, flags) == 448);
// 16 + 4 + 32 = 52 bytes come before the name.
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440 && offsetof(PClassInfo2, classFlags) == 116 &&
              offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248 &&
              offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);
// The wide name takes 128 bytes, so classFlags moves from 116 to 52 + 128 = 180.
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, name) == 52 &&
              offsetof(PClassInfoW, classFlags) == 180 && offsetof(PClassInfoW, subCategories) == 184 &&
              offsetof(PClassInfoW, vendor) == 312 && offsetof(PClassInfoW, version) == 440 &&
              offsetof(PClassInfoW, sdkVersion) == 568);
static_assert(sizeof(BusInfo) == 276 && offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268 &&
              offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12);
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16);
// Three String128 of 256 bytes after the id end at 772; stepCount then brings the double to 776, a
// multiple of 8, without padding.
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, title) == 4 &&
              offsetof(ParameterInfo, shortTitle) == 260 && offsetof(ParameterInfo, units) == 516 &&
              offsetof(ParameterInfo, stepCount) == 772 && offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, name) == 8 && offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, name) == 4 &&
              offsetof(ProgramListInfo, programCount) == 260);
static_assert(sizeof(ViewRect) == 16);
// The String128 offsets depend on this; wchar_t would not do, being 4 bytes on Linux.
static_assert(sizeof(char16) == 2);
#if UINTPTR_MAX == 0xFFFFFFFFu
// Five int32 and seven 4-byte pointers: 20 + 28 = 48, with no padding.
static_assert(sizeof(ProcessData) == 48 && offsetof(ProcessData, inputs) == 20 &&
              offsetof(ProcessData, outputs) == 24 && offsetof(ProcessData, inputParameterChanges) == 28 &&
              offsetof(ProcessData, processContext) == 44);
#else
// The five int32 end at 20, padding takes the first pointer to 24, and seven 8-byte pointers end
// at 80.
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24 &&
              offsetof(ProcessData, outputs) == 32 && offsetof(ProcessData, inputParameterChanges) == 40 &&
              offsetof(ProcessData, processContext) == 72);
#endif

// The ids as the published examples give their bytes on each platform.
#if defined(_WIN32)
static_assert(iid::IPluginFactory.bytes[0] == 0x1C && iid::IPluginFactory.bytes[4] == 0x11 &&
              iid::IPluginFactory.bytes[6] == 0x1F && iid::IPluginFactory.bytes[15] == static_cast<char>(0x9F));
// The cast is needed where char is signed: the stored byte is then -43, which never equals the int
// 0xD5.
static_assert(iid::IComponent.bytes[0] == 0x31 && iid::IComponent.bytes[4] == static_cast<char>(0xD5));
#else
static_assert(iid::IPluginFactory.bytes[0] == 0x7A && iid::IPluginFactory.bytes[4] == 0x52 &&
              iid::IPluginFactory.bytes[6] == 0x4A && iid::IPluginFactory.bytes[15] == static_cast<char>(0x9F));
static_assert(iid::IComponent.bytes[0] == static_cast<char>(0xE8) &&
              iid::IComponent.bytes[4] == static_cast<char>(0xF2));
#endif
// These bytes lie in the half that is the same on each platform, so the check stands outside the
// condition.
static_assert(iid::FUnknown.bytes[8] == static_cast<char>(0xC0) && iid::FUnknown.bytes[15] == 0x46);

}  // namespace vst3
