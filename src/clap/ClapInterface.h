// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP binary interface as this plug-in uses it: the plain C structures
// of function slots a CLAP host and plug-in exchange, with the ids and
// constants they name. Written from the published facts of the interface;
// the layout checks at the end hold every structure to the sizes and offsets
// the interface defines for 64-bit and 32-bit targets.
#pragma once

#include <cstddef>
#include <cstdint>

// Every function of the interface uses the C calling convention, made
// explicit on Windows so that no compiler default can change it.
#if defined(_WIN32) || defined(__CYGWIN__)
#define CLAP_ABI __cdecl
#else
#define CLAP_ABI
#endif

namespace clap {

using Id = std::uint32_t;
// The largest 32-bit value is set aside to mean "no id", so no parameter or port may use it.
inline constexpr Id InvalidId = UINT32_MAX;
// Length in bytes of the name arrays inside ParamInfo and AudioPortInfo, the terminating zero
// included. It is part of their layout, so changing it moves every member behind them.
inline constexpr std::size_t NameSize = 256;
// Same for ParamInfo's module path: 1024 bytes with the terminating zero.
inline constexpr std::size_t PathSize = 1024;

// Twelve bytes aligned to 4. Where it opens a structure and a pointer follows, 64-bit targets add
// 4 bytes of padding and the pointer starts at 16; on 32-bit ones it starts at 12.
struct Version {
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t revision;
};
inline constexpr Version CurrentVersion{1, 2, 10};
// 0.x versions were pre-releases with another interface.
constexpr bool VersionIsCompatible(const Version& version) { return version.major >= 1; }

// Declared ahead because the factory's functions mention both before their definitions.
struct Host;
struct Plugin;

extern "C" {

// ---- Entry and plug-in factory --------------------------------------------

struct PluginEntry {
    Version clapVersion;
    bool(CLAP_ABI* init)(const char* pluginPath);
    void(CLAP_ABI* deinit)();
    // The caller casts the result to the structure that the id names; the type system does not
    // check the match.
    const void*(CLAP_ABI* getFactory)(const char* factoryId);
};

// Holds pointers and no copies, so the strings and the feature list must live as long as the
// descriptor is in use.
struct PluginDescriptor {
    Version clapVersion;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manualUrl;
    const char* supportUrl;
    const char* version;
    const char* description;
    // An array of strings ended by a null pointer; without that end a reader would run past it.
    const char* const* features;
};

struct PluginFactory {
    std::uint32_t(CLAP_ABI* getPluginCount)(const PluginFactory* factory);
    const PluginDescriptor*(CLAP_ABI* getPluginDescriptor)(const PluginFactory* factory, std::uint32_t index);
    // Null means that no instance was made. Otherwise the caller owns the result and ends it
    // through its destroy slot.
    const Plugin*(CLAP_ABI* createPlugin)(const PluginFactory* factory, const Host* host, const char* pluginId);
};

// ---- Events ---------------------------------------------------------------

struct EventHeader {
    // Bytes of the whole event, header included: 20 for a gesture, 56 for a parameter value on a
    // 64-bit target. It lets an event of unknown type be copied whole.
    std::uint32_t size;
    // Frame offset from the start of the block, not an absolute time.
    std::uint32_t time;
    // Qualifies `type`: the same number means something else in another space, so both must be
    // compared before the event is cast.
    std::uint16_t spaceId;
    std::uint16_t type;
    std::uint32_t flags;
};

// The header comes first, so a pointer to it can be cast to the full event once space and type
// have been checked.
struct EventParamValue {
    EventHeader header;
    Id paramId;
    // The value a plug-in gave in ParamInfo::cookie, handed back by the host. It may be null, so
    // paramId has to be enough to find the parameter.
    void* cookie;
    std::int32_t noteId;
    std::int16_t portIndex;
    std::int16_t channel;
    std::int16_t key;
    // The key ends at byte 42 on 64-bit targets and at 34 on 32-bit ones; alignment to 8 moves the
    // value to 48 and 40.
    double value;
};

// Carries no value: whether the gesture begins or ends is told by header.type alone.
struct EventParamGesture {
    EventHeader header;
    Id paramId;
};

// A list seen through two calls: its storage belongs to the host, and `ctx` is the host's own and
// not for the plug-in to read.
struct InputEvents {
    void* ctx;
    std::uint32_t(CLAP_ABI* size)(const InputEvents* list);
    // Points at the header of an event that may be larger; its real type follows from the header.
    const EventHeader*(CLAP_ABI* get)(const InputEvents* list, std::uint32_t index);
};

struct OutputEvents {
    void* ctx;
    // False means the event was not taken, so a sender that must not lose it has to keep it and
    // try again later.
    bool(CLAP_ABI* tryPush)(const OutputEvents* list, const EventHeader* event);
};

// ---- Processing -----------------------------------------------------------

struct AudioBuffer {
    // One pointer per channel, each to that channel's frames. The sample size in use decides
    // whether this or data64 is filled.
    float** data32;
    double** data64;
    std::uint32_t channelCount;
    std::uint32_t latency;
    // One bit per channel, bit 0 for the first. A set bit says the channel holds one value
    // throughout the block; the samples are still there to be read.
    std::uint64_t constantMask;
};

// Left incomplete on purpose of use: Process holds just a pointer to it, and this suffices for the
// layout.
struct EventTransport;

struct Process {
    std::int64_t steadyTime;
    // Frames in this block, the same for every port; event times are offsets below it.
    std::uint32_t framesCount;
    const EventTransport* transport;
    // The const covers the buffer records. With in-place processing the samples behind them may be
    // the very ones an output points to.
    const AudioBuffer* audioInputs;
    AudioBuffer* audioOutputs;
    std::uint32_t audioInputsCount;
    std::uint32_t audioOutputsCount;
    const InputEvents* inEvents;
    const OutputEvents* outEvents;
};

using ProcessStatus = std::int32_t;

// ---- Instance and host ----------------------------------------------------

struct Plugin {
    const PluginDescriptor* desc;
    // The plug-in's own pointer, which its functions use to get from the record back to the
    // instance.
    void* pluginData;
    bool(CLAP_ABI* init)(const Plugin* plugin);
    void(CLAP_ABI* destroy)(const Plugin* plugin);
    bool(CLAP_ABI* activate)(const Plugin* plugin, double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
    void(CLAP_ABI* deactivate)(const Plugin* plugin);
    bool(CLAP_ABI* startProcessing)(const Plugin* plugin);
    void(CLAP_ABI* stopProcessing)(const Plugin* plugin);
    void(CLAP_ABI* reset)(const Plugin* plugin);
    // The status tells the host whether to go on calling; ProcessStatusValue lists the answers.
    ProcessStatus(CLAP_ABI* process)(const Plugin* plugin, const Process* process);
    const void*(CLAP_ABI* getExtension)(const Plugin* plugin, const char* id);
    void(CLAP_ABI* onMainThread)(const Plugin* plugin);
};

// Passed in at creation and kept by the plug-in, so it has to outlive the instance. Its functions
// take the record back as their first argument.
struct Host {
    Version clapVersion;
    void* hostData;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // May answer null for an extension the host lacks, so each result needs a test before use.
    const void*(CLAP_ABI* getExtension)(const Host* host, const char* extensionId);
    void(CLAP_ABI* requestRestart)(const Host* host);
    void(CLAP_ABI* requestProcess)(const Host* host);
    void(CLAP_ABI* requestCallback)(const Host* host);
};

// ---- Extensions: parameters -----------------------------------------------

struct ParamInfo {
    Id id;
    std::uint32_t flags;
    void* cookie;
    // Stored inside the record rather than pointed to, so text is copied in and must be cut to fit
    // with its terminating zero.
    char name[NameSize];
    char module[PathSize];
    double minValue;
    double maxValue;
    double defaultValue;
};

struct PluginParams {
    std::uint32_t(CLAP_ABI* count)(const Plugin* plugin);
    // Takes an index from 0 to count - 1, while the calls below take the id found in ParamInfo;
    // the two need not be equal.
    bool(CLAP_ABI* getInfo)(const Plugin* plugin, std::uint32_t paramIndex, ParamInfo* info);
    bool(CLAP_ABI* getValue)(const Plugin* plugin, Id paramId, double* value);
    // `size` is the capacity of `display`, the terminating zero included.
    bool(CLAP_ABI* valueToText)(const Plugin* plugin, Id paramId, double value, char* display, std::uint32_t size);
    bool(CLAP_ABI* textToValue)(const Plugin* plugin, Id paramId, const char* display, double* value);
    // Exchanges parameter events when no audio block carries them. It uses the same lists as
    // Process, so one set of event code can serve both.
    void(CLAP_ABI* flush)(const Plugin* plugin, const InputEvents* in, const OutputEvents* out);
};

struct HostParams {
    // Takes ParamRescanFlags, combined by or. LoadPreset sends the values flag after a preset has
    // changed the parameters.
    void(CLAP_ABI* rescan)(const Host* host, std::uint32_t flags);
    void(CLAP_ABI* clear)(const Host* host, Id paramId, std::uint32_t flags);
    void(CLAP_ABI* requestFlush)(const Host* host);
};

// ---- Extensions: state ----------------------------------------------------

struct IStream {
    void* ctx;
    // Gives the bytes read, 0 at the end and a negative number on failure. It may give fewer than
    // asked for, so a reader has to loop.
    std::int64_t(CLAP_ABI* read)(const IStream* stream, void* buffer, std::uint64_t size);
};

struct OStream {
    void* ctx;
    // May take fewer bytes than offered; the writer goes on from there and stops on a negative
    // result.
    std::int64_t(CLAP_ABI* write)(const OStream* stream, const void* buffer, std::uint64_t size);
};

struct PluginState {
    bool(CLAP_ABI* save)(const Plugin* plugin, const OStream* stream);
    bool(CLAP_ABI* load)(const Plugin* plugin, const IStream* stream);
};

struct HostState {
    void(CLAP_ABI* markDirty)(const Host* host);
};

// ---- Extensions: audio ports and latency ----------------------------------

struct AudioPortInfo {
    Id id;
    char name[NameSize];
    std::uint32_t flags;
    std::uint32_t channelCount;
    // Text to be compared by content and not by address, as host and plug-in each have their own
    // copy of the constants.
    const char* portType;
    Id inPlacePair;
};

struct PluginAudioPorts {
    std::uint32_t(CLAP_ABI* count)(const Plugin* plugin, bool isInput);
    bool(CLAP_ABI* get)(const Plugin* plugin, std::uint32_t index, bool isInput, AudioPortInfo* info);
};

struct PluginLatency {
    std::uint32_t(CLAP_ABI* get)(const Plugin* plugin);
};

struct HostLatency {
    // Tells the host to ask for the latency again; the new number is not part of the call.
    void(CLAP_ABI* changed)(const Host* host);
};

// ---- Extensions: host services --------------------------------------------

struct HostLog {
    void(CLAP_ABI* log)(const Host* host, std::int32_t severity, const char* message);
};

struct HostThreadCheck {
    // The two answers are independent questions, and a host without this extension leaves the
    // plug-in unable to check at all.
    bool(CLAP_ABI* isMainThread)(const Host* host);
    bool(CLAP_ABI* isAudioThread)(const Host* host);
};

// ---- Extensions: editor ---------------------------------------------------

struct Window {
    // Says which member of the union is valid and has to be compared before one is read: "x11"
    // goes with x11, "win32" with win32.
    const char* api;
    union {
        void* cocoa;
        void* uikit;
        // An unsigned long has 4 bytes on 64-bit Windows, yet the pointers beside it keep the
        // union at 8 there too.
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};

// Three one-byte flags and a byte of padding put the first ratio at 4 and the total at 12,
// whatever the pointer size.
struct GuiResizeHints {
    bool canResizeHorizontally;
    bool canResizeVertically;
    bool preserveAspectRatio;
    std::uint32_t aspectRatioWidth;
    std::uint32_t aspectRatioHeight;
};

struct PluginGui {
    bool(CLAP_ABI* isApiSupported)(const Plugin* plugin, const char* api, bool isFloating);
    bool(CLAP_ABI* getPreferredApi)(const Plugin* plugin, const char** api, bool* isFloating);
    bool(CLAP_ABI* create)(const Plugin* plugin, const char* api, bool isFloating);
    void(CLAP_ABI* destroy)(const Plugin* plugin);
    bool(CLAP_ABI* setScale)(const Plugin* plugin, double scale);
    bool(CLAP_ABI* getSize)(const Plugin* plugin, std::uint32_t* width, std::uint32_t* height);
    bool(CLAP_ABI* canResize)(const Plugin* plugin);
    bool(CLAP_ABI* getResizeHints)(const Plugin* plugin, GuiResizeHints* hints);
    // The sizes go both ways: the host's wish comes in and the nearest size the editor can take
    // goes out. setSize, by contrast, takes them by value.
    bool(CLAP_ABI* adjustSize)(const Plugin* plugin, std::uint32_t* width, std::uint32_t* height);
    bool(CLAP_ABI* setSize)(const Plugin* plugin, std::uint32_t width, std::uint32_t height);
    bool(CLAP_ABI* setParent)(const Plugin* plugin, const Window* window);
    bool(CLAP_ABI* setTransient)(const Plugin* plugin, const Window* window);
    void(CLAP_ABI* suggestTitle)(const Plugin* plugin, const char* title);
    bool(CLAP_ABI* show)(const Plugin* plugin);
    bool(CLAP_ABI* hide)(const Plugin* plugin);
};

struct HostGui {
    void(CLAP_ABI* resizeHintsChanged)(const Host* host);
    bool(CLAP_ABI* requestResize)(const Host* host, std::uint32_t width, std::uint32_t height);
    bool(CLAP_ABI* requestShow)(const Host* host);
    bool(CLAP_ABI* requestHide)(const Host* host);
    void(CLAP_ABI* closed)(const Host* host, bool wasDestroyed);
};

struct PluginPosixFdSupport {
    void(CLAP_ABI* onFd)(const Plugin* plugin, int fd, std::uint32_t flags);
};

struct HostPosixFdSupport {
    // The descriptor registered here is the one later given to onFd; it should be unregistered
    // before it is closed.
    bool(CLAP_ABI* registerFd)(const Host* host, int fd, std::uint32_t flags);
    bool(CLAP_ABI* modifyFd)(const Host* host, int fd, std::uint32_t flags);
    bool(CLAP_ABI* unregisterFd)(const Host* host, int fd);
};

struct PluginTimerSupport {
    void(CLAP_ABI* onTimer)(const Plugin* plugin, Id timerId);
};

struct HostTimerSupport {
    // The host chooses the id and writes it to timerId; onTimer receives that id, and
    // unregisterTimer needs it.
    bool(CLAP_ABI* registerTimer)(const Host* host, std::uint32_t periodMs, Id* timerId);
    bool(CLAP_ABI* unregisterTimer)(const Host* host, Id timerId);
};

// ---- Presets: the host's loading and the discovery factory ----------------

struct PluginPresetLoad {
    // The kind decides how the location is read. For presets inside the library it is null, and
    // loadKey alone picks the preset.
    bool(CLAP_ABI* fromLocation)(const Plugin* plugin, std::uint32_t locationKind, const char* location,
                                 const char* loadKey);
};

struct HostPresetLoad {
    // Repeats the location and key of the failed request, so the host can tell which one is meant.
    // LoadPreset passes 0 as osError and puts the reason in the message.
    void(CLAP_ABI* onError)(const Host* host, std::uint32_t locationKind, const char* location, const char* loadKey,
                            std::int32_t osError, const char* message);
    void(CLAP_ABI* loaded)(const Host* host, std::uint32_t locationKind, const char* location, const char* loadKey);
};

using Timestamp = std::uint64_t;

struct UniversalPluginId {
    const char* abi;
    const char* id;
};

struct PresetDiscoveryFiletype {
    const char* name;
    const char* description;
    const char* fileExtension;
};

struct PresetDiscoveryLocation {
    std::uint32_t flags;
    const char* name;
    // Takes a PresetDiscoveryLocationKind and has to be read before `location`, which is a path
    // for one kind and null for the other.
    std::uint32_t kind;
    const char* location;
};

struct PresetDiscoverySoundpack {
    std::uint32_t flags;
    const char* id;
    const char* name;
    const char* description;
    const char* homepageUrl;
    const char* vendor;
    const char* imagePath;
    Timestamp releaseTimestamp;
};

// Calls build up a description in order: beginPreset opens a preset, and what follows belongs to
// it until the next one is opened.
struct PresetDiscoveryMetadataReceiver {
    void* receiverData;
    void(CLAP_ABI* onError)(const PresetDiscoveryMetadataReceiver* receiver, std::int32_t osError, const char* message);
    // False asks the provider to stop sending presets, so the result has to be looked at after
    // every one.
    bool(CLAP_ABI* beginPreset)(const PresetDiscoveryMetadataReceiver* receiver, const char* name, const char* loadKey);
    void(CLAP_ABI* addPluginId)(const PresetDiscoveryMetadataReceiver* receiver, const UniversalPluginId* pluginId);
    void(CLAP_ABI* setSoundpackId)(const PresetDiscoveryMetadataReceiver* receiver, const char* soundpackId);
    void(CLAP_ABI* setFlags)(const PresetDiscoveryMetadataReceiver* receiver, std::uint32_t flags);
    void(CLAP_ABI* addCreator)(const PresetDiscoveryMetadataReceiver* receiver, const char* creator);
    void(CLAP_ABI* setDescription)(const PresetDiscoveryMetadataReceiver* receiver, const char* description);
    void(CLAP_ABI* setTimestamps)(const PresetDiscoveryMetadataReceiver* receiver, Timestamp created,
                                  Timestamp modified);
    void(CLAP_ABI* addFeature)(const PresetDiscoveryMetadataReceiver* receiver, const char* feature);
    void(CLAP_ABI* addExtraInfo)(const PresetDiscoveryMetadataReceiver* receiver, const char* key, const char* value);
};

// The host's side of discovery: during its init a provider declares through these calls which file
// types and places are worth searching.
struct PresetDiscoveryIndexer {
    Version clapVersion;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    void* indexerData;
    bool(CLAP_ABI* declareFiletype)(const PresetDiscoveryIndexer* indexer, const PresetDiscoveryFiletype* filetype);
    bool(CLAP_ABI* declareLocation)(const PresetDiscoveryIndexer* indexer, const PresetDiscoveryLocation* location);
    bool(CLAP_ABI* declareSoundpack)(const PresetDiscoveryIndexer* indexer, const PresetDiscoverySoundpack* soundpack);
    const void*(CLAP_ABI* getExtension)(const PresetDiscoveryIndexer* indexer, const char* extensionId);
};

struct PresetDiscoveryProviderDescriptor {
    Version clapVersion;
    const char* id;
    const char* name;
    const char* vendor;
};

struct PresetDiscoveryProvider {
    const PresetDiscoveryProviderDescriptor* desc;
    void* providerData;
    bool(CLAP_ABI* init)(const PresetDiscoveryProvider* provider);
    void(CLAP_ABI* destroy)(const PresetDiscoveryProvider* provider);
    bool(CLAP_ABI* getMetadata)(const PresetDiscoveryProvider* provider, std::uint32_t locationKind,
                                const char* location, const PresetDiscoveryMetadataReceiver* receiver);
    const void*(CLAP_ABI* getExtension)(const PresetDiscoveryProvider* provider, const char* extensionId);
};

// Works like PluginFactory, but for providers: count, describe by index, create by id.
struct PresetDiscoveryFactory {
    std::uint32_t(CLAP_ABI* count)(const PresetDiscoveryFactory* factory);
    const PresetDiscoveryProviderDescriptor*(CLAP_ABI* getDescriptor)(const PresetDiscoveryFactory* factory,
                                                                      std::uint32_t index);
    const PresetDiscoveryProvider*(CLAP_ABI* create)(const PresetDiscoveryFactory* factory,
                                                     const PresetDiscoveryIndexer* indexer, const char* providerId);
};

}  // extern "C"

// ---- Ids and constants ----------------------------------------------------

inline constexpr const char* PluginFactoryId = "clap.plugin-factory";
// The ids stabilised in 1.2 and the draft ids older hosts still ask for.
inline constexpr const char* PresetDiscoveryFactoryId = "clap.preset-discovery-factory/2";
// A separate id with the same structures behind it here, so one table can answer for both.
inline constexpr const char* PresetDiscoveryFactoryIdCompat = "clap.preset-discovery-factory/draft-2";
inline constexpr const char* ExtPresetLoad = "clap.preset-load/2";
inline constexpr const char* ExtPresetLoadCompat = "clap.preset-load.draft/2";

inline constexpr const char* ExtParams = "clap.params";
inline constexpr const char* ExtState = "clap.state";
inline constexpr const char* ExtAudioPorts = "clap.audio-ports";
inline constexpr const char* ExtLatency = "clap.latency";
inline constexpr const char* ExtGui = "clap.gui";
inline constexpr const char* ExtLog = "clap.log";
inline constexpr const char* ExtThreadCheck = "clap.thread-check";
inline constexpr const char* ExtPosixFdSupport = "clap.posix-fd-support";
inline constexpr const char* ExtTimerSupport = "clap.timer-support";

inline constexpr const char* WindowApiX11 = "x11";
inline constexpr const char* WindowApiWin32 = "win32";

inline constexpr const char* PortMono = "mono";
inline constexpr const char* PortStereo = "stereo";

inline constexpr std::uint16_t CoreEventSpaceId = 0;

// The 16-bit base matches EventHeader::type. The numbers are fixed by the interface and need not
// be contiguous with events left out here.
enum EventType : std::uint16_t {
    EventParamValueType = 5,
    EventParamModType = 6,
    EventParamGestureBeginType = 7,
    EventParamGestureEndType = 8,
};

enum EventFlags : std::uint32_t {
    EventIsLive = 1u << 0,
    EventDontRecord = 1u << 1,
};

// The base type is ProcessStatus, so a value can be returned directly. Zero is the error, which
// means a forgotten status does not read as success.
enum ProcessStatusValue : ProcessStatus {
    ProcessError = 0,
    ProcessContinue = 1,
    ProcessContinueIfNotQuiet = 2,
    ProcessTail = 3,
    ProcessSleep = 4,
};

// Separate bits to be joined by or: stepped and automatable give 1 + 32 = 33. The gaps between
// bits 5, 10, 15 and 16 are flags not named here, so the numbers must not be closed up.
enum ParamInfoFlags : std::uint32_t {
    ParamIsStepped = 1u << 0,
    ParamIsPeriodic = 1u << 1,
    ParamIsHidden = 1u << 2,
    ParamIsReadonly = 1u << 3,
    ParamIsBypass = 1u << 4,
    ParamIsAutomatable = 1u << 5,
    ParamIsModulatable = 1u << 10,
    ParamRequiresProcess = 1u << 15,
    ParamIsEnum = 1u << 16,
};

enum ParamRescanFlags : std::uint32_t {
    ParamRescanValues = 1u << 0,
    ParamRescanText = 1u << 1,
    ParamRescanInfo = 1u << 2,
    ParamRescanAll = 1u << 3,
};

// The port record in portsGet joins main, 64-bit support and common sample size: 1 + 2 + 8 = 11.
enum AudioPortFlags : std::uint32_t {
    AudioPortIsMain = 1u << 0,
    AudioPortSupports64Bits = 1u << 1,
    AudioPortPrefers64Bits = 1u << 2,
    AudioPortRequiresCommonSampleSize = 1u << 3,
};

// Signed 32-bit like the severity that HostLog::log takes, so the values pass without a cast.
enum LogSeverity : std::int32_t {
    LogDebug = 0,
    LogInfo = 1,
    LogWarning = 2,
    LogError = 3,
    LogFatal = 4,
    LogHostMisbehaving = 5,
    LogPluginMisbehaving = 6,
};

enum PosixFdFlags : std::uint32_t {
    PosixFdRead = 1u << 0,
    PosixFdWrite = 1u << 1,
    PosixFdError = 1u << 2,
};

enum PresetDiscoveryLocationKind : std::uint32_t {
    PresetLocationFile = 0,
    // Presets built into the library; its location is always null.
    PresetLocationPlugin = 1,
};

enum PresetDiscoveryFlags : std::uint32_t {
    PresetIsFactoryContent = 1u << 0,
    PresetIsUserContent = 1u << 1,
    PresetIsDemoContent = 1u << 2,
    PresetIsFavorite = 1u << 3,
};

// Zero stands for "not known", so it cannot be used for a real moment.
inline constexpr Timestamp TimestampUnknown = 0;

// ---- Layout checks --------------------------------------------------------
// The interface's sizes and offsets for 64-bit targets (Linux and Windows
// alike) and for 32-bit Windows, where 8-byte members are 8-aligned.

inline constexpr bool Is64 = sizeof(void*) == 8;
// Chooses the expected number for the target being built: Pick(40, 24) is 40 with 8-byte pointers
// and 24 with 4-byte ones.
constexpr std::size_t Pick(std::size_t x64, std::size_t x86) { return Is64 ? x64 : x86; }

// The interface passes bool across the library border, so a compiler with a wider one has to be
// stopped here.
static_assert(sizeof(bool) == 1);
static_assert(sizeof(Version) == 12 && alignof(Version) == 4);
// 12 bytes of version, 4 of padding and three 8-byte pointers make 40; on 32-bit, 12 + 3 * 4 = 24
// without padding.
static_assert(sizeof(PluginEntry) == Pick(40, 24));
static_assert(offsetof(PluginEntry, init) == Pick(16, 12) && offsetof(PluginEntry, getFactory) == Pick(32, 20));
static_assert(sizeof(PluginFactory) == Pick(24, 12));
// Nine pointers follow the version: 16 + 9 * 8 = 88, or 12 + 9 * 4 = 48.
static_assert(sizeof(PluginDescriptor) == Pick(88, 48));
static_assert(offsetof(PluginDescriptor, id) == Pick(16, 12) && offsetof(PluginDescriptor, version) == Pick(64, 36) &&
              offsetof(PluginDescriptor, features) == Pick(80, 44));
// Twelve pointers without gaps, the last at 11 * 8 = 88. An added or missing slot shows up here,
// but two swapped ones in the middle do not.
static_assert(sizeof(Plugin) == Pick(96, 48) && offsetof(Plugin, onMainThread) == Pick(88, 44));
static_assert(sizeof(Host) == Pick(88, 48));
static_assert(offsetof(Host, hostData) == Pick(16, 12) && offsetof(Host, version) == Pick(48, 28) &&
              offsetof(Host, getExtension) == Pick(56, 32) && offsetof(Host, requestCallback) == Pick(80, 44));
// The alignment test also stops 32-bit targets that align 8-byte members to 4, where the offsets
// below would not hold.
static_assert(sizeof(Process) == Pick(64, 40) && alignof(Process) == 8);
static_assert(offsetof(Process, framesCount) == 8 && offsetof(Process, transport) == Pick(16, 12) &&
              offsetof(Process, audioInputs) == Pick(24, 16) && offsetof(Process, audioOutputs) == Pick(32, 20) &&
              offsetof(Process, audioInputsCount) == Pick(40, 24) &&
              offsetof(Process, audioOutputsCount) == Pick(44, 28) && offsetof(Process, inEvents) == Pick(48, 32) &&
              offsetof(Process, outEvents) == Pick(56, 36));
static_assert(sizeof(AudioBuffer) == Pick(32, 24) && alignof(AudioBuffer) == 8);
static_assert(offsetof(AudioBuffer, data64) == Pick(8, 4) && offsetof(AudioBuffer, channelCount) == Pick(16, 8) &&
              offsetof(AudioBuffer, latency) == Pick(20, 12) && offsetof(AudioBuffer, constantMask) == Pick(24, 16));
static_assert(sizeof(InputEvents) == Pick(24, 12) && sizeof(OutputEvents) == Pick(16, 8));
static_assert(sizeof(EventHeader) == 16 && alignof(EventHeader) == 4);
static_assert(offsetof(EventHeader, time) == 4 && offsetof(EventHeader, spaceId) == 8 &&
              offsetof(EventHeader, type) == 10 && offsetof(EventHeader, flags) == 12);
static_assert(sizeof(EventParamValue) == Pick(56, 48) && alignof(EventParamValue) == 8);
static_assert(offsetof(EventParamValue, paramId) == 16 && offsetof(EventParamValue, cookie) == Pick(24, 20) &&
              offsetof(EventParamValue, noteId) == Pick(32, 24) &&
              offsetof(EventParamValue, portIndex) == Pick(36, 28) &&
              offsetof(EventParamValue, channel) == Pick(38, 30) && offsetof(EventParamValue, key) == Pick(40, 32) &&
              offsetof(EventParamValue, value) == Pick(48, 40));
static_assert(sizeof(EventParamGesture) == 20 && offsetof(EventParamGesture, paramId) == 16);
// Both targets reach 1320 by different ways: the texts end at 1296 on 64-bit, and at 1292 plus 4
// bytes of padding on 32-bit. Three doubles add 24.
static_assert(sizeof(ParamInfo) == 1320 && alignof(ParamInfo) == 8);
static_assert(offsetof(ParamInfo, cookie) == 8 && offsetof(ParamInfo, name) == Pick(16, 12) &&
              offsetof(ParamInfo, module) == Pick(272, 268) && offsetof(ParamInfo, minValue) == 1296 &&
              offsetof(ParamInfo, maxValue) == 1304 && offsetof(ParamInfo, defaultValue) == 1312);
static_assert(sizeof(PluginParams) == Pick(48, 24) && sizeof(HostParams) == Pick(24, 12));
static_assert(sizeof(IStream) == Pick(16, 8) && sizeof(OStream) == Pick(16, 8));
// On 64-bit the last id ends at 284 and padding to the pointer's alignment makes 288; on 32-bit it
// ends at 276 exactly.
static_assert(sizeof(AudioPortInfo) == Pick(288, 276));
static_assert(offsetof(AudioPortInfo, name) == 4 && offsetof(AudioPortInfo, flags) == 260 &&
              offsetof(AudioPortInfo, channelCount) == 264 && offsetof(AudioPortInfo, portType) == Pick(272, 268) &&
              offsetof(AudioPortInfo, inPlacePair) == Pick(280, 272));
static_assert(sizeof(Window) == Pick(16, 8) && offsetof(Window, x11) == Pick(8, 4));
static_assert(sizeof(GuiResizeHints) == 12 && offsetof(GuiResizeHints, aspectRatioWidth) == 4 &&
              offsetof(GuiResizeHints, aspectRatioHeight) == 8);
// Fifteen slots: 15 * 8 = 120, with hide, the last, at 14 * 8 = 112.
static_assert(sizeof(PluginGui) == Pick(120, 60) && offsetof(PluginGui, hide) == Pick(112, 56));
static_assert(sizeof(HostGui) == Pick(40, 20));
static_assert(sizeof(HostPosixFdSupport) == Pick(24, 12) && sizeof(HostTimerSupport) == Pick(16, 8));
static_assert(sizeof(HostThreadCheck) == Pick(16, 8) && sizeof(HostLog) == Pick(8, 4));
static_assert(sizeof(PluginPresetLoad) == Pick(8, 4) && sizeof(HostPresetLoad) == Pick(16, 8));
static_assert(sizeof(UniversalPluginId) == Pick(16, 8) && sizeof(PresetDiscoveryFiletype) == Pick(24, 12));
static_assert(sizeof(PresetDiscoveryLocation) == Pick(32, 16));
static_assert(offsetof(PresetDiscoveryLocation, name) == Pick(8, 4) &&
              offsetof(PresetDiscoveryLocation, kind) == Pick(16, 8) &&
              offsetof(PresetDiscoveryLocation, location) == Pick(24, 12));
// The timestamp has to start at a multiple of 8. Six pointers end at 56 on 64-bit, which fits; on
// 32-bit they end at 28 and 4 bytes of padding follow.
static_assert(sizeof(PresetDiscoverySoundpack) == Pick(64, 40) &&
              offsetof(PresetDiscoverySoundpack, releaseTimestamp) == Pick(56, 32));
static_assert(sizeof(PresetDiscoveryMetadataReceiver) == Pick(88, 44) &&
              offsetof(PresetDiscoveryMetadataReceiver, addExtraInfo) == Pick(80, 40));
static_assert(sizeof(PresetDiscoveryIndexer) == Pick(88, 48));
static_assert(offsetof(PresetDiscoveryIndexer, name) == Pick(16, 12) &&
              offsetof(PresetDiscoveryIndexer, indexerData) == Pick(48, 28) &&
              offsetof(PresetDiscoveryIndexer, declareFiletype) == Pick(56, 32) &&
              offsetof(PresetDiscoveryIndexer, getExtension) == Pick(80, 44));
static_assert(sizeof(PresetDiscoveryProviderDescriptor) == Pick(40, 24) &&
              offsetof(PresetDiscoveryProviderDescriptor, id) == Pick(16, 12) &&
              offsetof(PresetDiscoveryProviderDescriptor, vendor) == Pick(32, 20));
static_assert(sizeof(PresetDiscoveryProvider) == Pick(48, 24) &&
              offsetof(PresetDiscoveryProvider, getMetadata) == Pick(32, 16));
// A count, a descriptor and a create slot, three pointers in all: 24 or 12 bytes.
static_assert(sizeof(PresetDiscoveryFactory) == Pick(24, 12));

}  // namespace clap
