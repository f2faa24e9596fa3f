// SPDX-License-Identifier: GPL-3.0-or-later
// What a CLAP host finds in the library: the one exported entry, the plug-in
// factory with the descriptor, and the tables of functions each instance and
// extension answers with. The functions here only forward to the instance;
// nothing throws into the host, and a failed creation answers null.
#include <cstring>

#include "clap/CClapPlugin.h"
#include "clap/ClapGuiEntries.h"
#include "clap/ClapInterface.h"
#include "clap/ClapParameters.h"
#include "clap/ClapPresetDiscovery.h"

#if defined(_WIN32)
// Puts clap_entry in the DLL's export table, which is where a host looks the name up after loading
// the library.
#define GROMBLER_CLAP_EXPORT __declspec(dllexport)
#else
// Keeps the symbol visible to the host's lookup even when the library is built with hidden
// visibility as its default.
#define GROMBLER_CLAP_EXPORT __attribute__((visibility("default")))
#endif

namespace {

using clapglue::CClapPlugin;

// Works on a record that came from factoryCreate, whose pluginData points at its instance. The
// shared pluginFunctions below has null there and must not be passed in.
CClapPlugin& of(const clap::Plugin* plugin) { return CClapPlugin::Of(plugin); }

// ---- The plug-in's own calls ----------------------------------------------

bool CLAP_ABI init(const clap::Plugin* plugin) { return of(plugin).Init(); }

// Ends the life of what factoryCreate made. The record the host holds is a member of the instance,
// so the host's pointer dangles once this returns.
void CLAP_ABI destroy(const clap::Plugin* plugin) {
    CClapPlugin& instance = of(plugin);
    // A host must deactivate first; one that did not is not left running.
    instance.Deactivate();
    // The reference was taken before this point because `plugin` itself lies inside the object
    // being freed.
    delete &instance;
}

// An exception must not unwind through the host's C frames, so a throw while activating becomes
// false, which the host reads as not activated.
bool CLAP_ABI activate(const clap::Plugin* plugin, double sampleRate, std::uint32_t minFrames,
                       std::uint32_t maxFrames) {
    try {
        return of(plugin).Activate(sampleRate, minFrames, maxFrames);
    } catch (...) {
        return false;
    }
}

void CLAP_ABI deactivate(const clap::Plugin* plugin) { of(plugin).Deactivate(); }
bool CLAP_ABI startProcessing(const clap::Plugin* plugin) { return of(plugin).StartProcessing(); }
void CLAP_ABI stopProcessing(const clap::Plugin* plugin) { of(plugin).StopProcessing(); }
void CLAP_ABI reset(const clap::Plugin* plugin) { of(plugin).Reset(); }

// A null block is answered with ProcessError before the instance is touched; otherwise the
// instance's own status is passed on unchanged.
clap::ProcessStatus CLAP_ABI process(const clap::Plugin* plugin, const clap::Process* block) {
    return block != nullptr ? of(plugin).Process(*block) : clap::ProcessError;
}

// Nothing is waiting for the main thread.
void CLAP_ABI onMainThread(const clap::Plugin* /*plugin*/) {}

// ---- params ---------------------------------------------------------------

std::uint32_t CLAP_ABI paramsCount(const clap::Plugin* plugin) {
    // A call refused for its thread reports zero parameters, so a host that asks from the wrong
    // thread sees an empty list rather than an error.
    return of(plugin).OnMainThreadCall("params.count") ? clapglue::ParameterCount : 0;
}

bool CLAP_ABI paramsGetInfo(const clap::Plugin* plugin, std::uint32_t index, clap::ParamInfo* info) {
    // The tests run left to right: the null test has to stay ahead of DescribeParameter, which is
    // given *info as a reference.
    return info != nullptr && of(plugin).OnMainThreadCall("params.get_info") &&
           clapglue::DescribeParameter(index, *info);
}

bool CLAP_ABI paramsGetValue(const clap::Plugin* plugin, clap::Id id, double* value) {
    // The pointer is tested here because ParameterValue takes a reference and has no way to see a
    // null.
    return value != nullptr && of(plugin).ParameterValue(id, *value);
}

bool CLAP_ABI paramsValueToText(const clap::Plugin* plugin, clap::Id id, double value, char* out,
                                std::uint32_t capacity) {
    try {
        return of(plugin).ValueToText(id, value, out, capacity);
    } catch (...) {
        return false;
    }
}

bool CLAP_ABI paramsTextToValue(const clap::Plugin* plugin, clap::Id id, const char* text, double* value) {
    return value != nullptr && of(plugin).TextToValue(id, text, *value);
}

void CLAP_ABI paramsFlush(const clap::Plugin* plugin, const clap::InputEvents* in, const clap::OutputEvents* out) {
    of(plugin).Flush(in, out);
}

// The slots are filled by position, in the order PluginParams declares them. The six signatures
// all differ, so two swapped entries would not compile.
const clap::PluginParams paramsExtension{paramsCount,       paramsGetInfo,     paramsGetValue,
                                         paramsValueToText, paramsTextToValue, paramsFlush};

// ---- state ----------------------------------------------------------------

bool CLAP_ABI stateSave(const clap::Plugin* plugin, const clap::OStream* stream) {
    try {
        // A null stream fails before it is dereferenced. A throw during saving also ends as false,
        // so the host learns that what it has received is not a complete state.
        return stream != nullptr && of(plugin).Save(*stream);
    } catch (...) {
        return false;
    }
}

bool CLAP_ABI stateLoad(const clap::Plugin* plugin, const clap::IStream* stream) {
    try {
        // Same guard as for saving: a null stream or a throw reads as a failed load.
        return stream != nullptr && of(plugin).Load(*stream);
    } catch (...) {
        return false;
    }
}

const clap::PluginState stateExtension{stateSave, stateLoad};

// ---- audio ports: one stereo main port each way, in place -----------------

constexpr clap::Id MainPortId = 0;

std::uint32_t CLAP_ABI portsCount(const clap::Plugin* plugin, bool /*isInput*/) {
    // The direction is ignored because the answer is the same for both: one input port and one
    // output port.
    return of(plugin).OnMainThreadCall("audio_ports.count") ? 1 : 0;
}

bool CLAP_ABI portsGet(const clap::Plugin* plugin, std::uint32_t index, bool isInput, clap::AudioPortInfo* info) {
    // Index 0 is the one valid index, matching the count above. The record is left untouched when
    // the call is refused.
    if (info == nullptr || index != 0 || !of(plugin).OnMainThreadCall("audio_ports.get")) return false;
    *info = clap::AudioPortInfo{};
    // Input and output share this id without a clash, since the host asks for the two directions
    // separately.
    info->id = MainPortId;
    clapglue::CopyText(isInput ? "Input" : "Output", info->name, sizeof info->name);
    // The common sample size flag makes a host use one sample type for the whole block. RunBlock
    // relies on that: its one Sample type serves inputs and outputs alike.
    info->flags = clap::AudioPortIsMain | clap::AudioPortSupports64Bits | clap::AudioPortRequiresCommonSampleSize;
    info->channelCount = 2;
    info->portType = clap::PortStereo;
    // Names the port of the other direction that may share this one's buffer: input 0 pairs with
    // output 0, so processing has to cope with reading and writing the same memory.
    info->inPlacePair = MainPortId;
    return true;
}

const clap::PluginAudioPorts audioPortsExtension{portsCount, portsGet};

// ---- latency --------------------------------------------------------------

std::uint32_t CLAP_ABI latencyGet(const clap::Plugin* plugin) { return of(plugin).Latency(); }

const clap::PluginLatency latencyExtension{latencyGet};

// ---- preset-load: the presets the discovery factory described ------------

bool CLAP_ABI presetFromLocation(const clap::Plugin* plugin, std::uint32_t locationKind, const char* location,
                                 const char* loadKey) {
    try {
        return of(plugin).LoadPreset(locationKind, location, loadKey);
    } catch (...) {
        return false;
    }
}

const clap::PluginPresetLoad presetLoadExtension{presetFromLocation};

// The result is untyped: the host casts it to the structure the id stands for, so a wrong pairing
// here would compile and then fail in the host. The tables are shared by all instances, which is
// why the plug-in argument goes unused.
const void* CLAP_ABI getExtension(const clap::Plugin* /*plugin*/, const char* id) {
    if (id == nullptr) return nullptr;
    if (std::strcmp(id, clap::ExtParams) == 0) return &paramsExtension;
    if (std::strcmp(id, clap::ExtState) == 0) return &stateExtension;
    if (std::strcmp(id, clap::ExtAudioPorts) == 0) return &audioPortsExtension;
    if (std::strcmp(id, clap::ExtLatency) == 0) return &latencyExtension;
    // The stable and the draft id lead to the same table, so hosts of either age reach LoadPreset.
    if (std::strcmp(id, clap::ExtPresetLoad) == 0 || std::strcmp(id, clap::ExtPresetLoadCompat) == 0)
        return &presetLoadExtension;
    if (std::strcmp(id, clap::ExtGui) == 0) return &clapglue::GuiEntries;
    if (std::strcmp(id, clap::ExtTimerSupport) == 0) return &clapglue::TimerEntries;
#if !defined(_WIN32)
    // Descriptor callbacks are offered off Windows; there this id falls through to null like an
    // unknown one.
    if (std::strcmp(id, clap::ExtPosixFdSupport) == 0) return &clapglue::FdEntries;
#endif
    // Null tells the host that the extension is not supported.
    return nullptr;
}

// ---- Descriptor, factory and entry ----------------------------------------

const char* const features[] = {"audio-effect", "distortion", "stereo", nullptr};

// Filled by position in the order of PluginDescriptor. It has static lifetime because hosts keep
// the pointer, and both the factory and every instance's record refer to this one object.
const clap::PluginDescriptor descriptor{clap::CurrentVersion,
                                        clapglue::PluginId,
                                        "Grombler (Guitar Preamp)",
                                        "vornak",
                                        "",
                                        "",
                                        "",
                                        GROMBLER_VERSION,
                                        "A guitar preamp: high-pass input, gain stages and a tone stack",
                                        features};

std::uint32_t CLAP_ABI factoryCount(const clap::PluginFactory* /*factory*/) { return 1; }

const clap::PluginDescriptor* CLAP_ABI factoryDescriptor(const clap::PluginFactory* /*factory*/, std::uint32_t index) {
    // Indexes run from 0 to factoryCount() - 1, so everything but 0 is answered with null.
    return index == 0 ? &descriptor : nullptr;
}

// Every instance answers with these functions; its own record adds its data.
const clap::Plugin pluginFunctions{&descriptor,     nullptr,        init,  destroy, activate,     deactivate,
                                   startProcessing, stopProcessing, reset, process, getExtension, onMainThread};

const clap::Plugin* CLAP_ABI factoryCreate(const clap::PluginFactory* /*factory*/, const clap::Host* host,
                                           const char* pluginId) {
    // No call into the host here: it may only be asked from init on.
    if (host == nullptr || pluginId == nullptr || std::strcmp(pluginId, descriptor.id) != 0 ||
        !clap::VersionIsCompatible(host->clapVersion)) {
        // Reached for a null argument, a foreign plug-in id or a 0.x host. The host's version is
        // read last, after the pointer has been tested.
        return nullptr;
    }
    try {
        // Ownership passes to the host with the record; the matching delete is in destroy. Nothing
        // is leaked if the constructor throws, as `new` then frees the memory itself.
        return (new CClapPlugin(host, pluginFunctions))->Record();
    } catch (...) {
        return nullptr;
    }
}

const clap::PluginFactory pluginFactory{factoryCount, factoryDescriptor, factoryCreate};

// Nothing to set up: the library holds no state between instances.
bool CLAP_ABI entryInit(const char* /*pluginPath*/) { return true; }
void CLAP_ABI entryDeinit() {}

// Hands out untyped tables by id, as getExtension does; the preset discovery factory answers to
// its stable and its draft id.
const void* CLAP_ABI entryGetFactory(const char* factoryId) {
    if (factoryId == nullptr) return nullptr;
    if (std::strcmp(factoryId, clap::PluginFactoryId) == 0) return &pluginFactory;
    if (std::strcmp(factoryId, clap::PresetDiscoveryFactoryId) == 0 ||
        std::strcmp(factoryId, clap::PresetDiscoveryFactoryIdCompat) == 0) {
        return &clapglue::PresetDiscoveryFactory;
    }
    return nullptr;
}

}  // namespace

// A const object at namespace scope would have internal linkage: declared
// extern "C" first, it is exported under its plain name.
extern "C" {
GROMBLER_CLAP_EXPORT extern const clap::PluginEntry clap_entry;
}
// The earlier declaration gives this definition its external C linkage. Its version is the one the
// library was written against, and the three functions follow in the order of PluginEntry.
const clap::PluginEntry clap_entry{clap::CurrentVersion, entryInit, entryDeinit, entryGetFactory};
