// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap/ClapPresetDiscovery.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "clap/ClapPresets.h"
#include "platform/vst2/PresetFileFormat.h"
#include "platform/vst2/UserPresets.h"

namespace clapglue {

namespace {

const clap::PresetDiscoveryProviderDescriptor providerDescriptor{clap::CurrentVersion, "vornak.grombler.presets",
                                                                 "Grombler presets", "vornak"};

const clap::UniversalPluginId ourPlugin{"clap", PluginId};

// The indexer the host created the provider with; nothing else is kept, so
// describing presets changes nothing and may run beside itself.
const clap::PresetDiscoveryIndexer& indexerOf(const clap::PresetDiscoveryProvider* provider) {
    return *static_cast<const clap::PresetDiscoveryIndexer*>(provider->providerData);
}

bool CLAP_ABI providerInit(const clap::PresetDiscoveryProvider* provider) {
    const clap::PresetDiscoveryIndexer& indexer = indexerOf(provider);
    if (indexer.declareFiletype == nullptr || indexer.declareLocation == nullptr) return false;
    const clap::PresetDiscoveryFiletype filetype{"Grombler preset", "A Grombler preset (a VST 2.x program file)",
                                                 UserPresetExtension};
    if (!indexer.declareFiletype(&indexer, &filetype)) return false;
    const clap::PresetDiscoveryLocation factory{clap::PresetIsFactoryContent, "Factory presets",
                                                clap::PresetLocationPlugin, nullptr};
    if (!indexer.declareLocation(&indexer, &factory)) return false;
    // The user's folder only where the environment names one; it need not
    // exist yet, the panel makes it with the first preset saved.
    const std::filesystem::path folder = userpresets::DefaultFolder();
    if (folder.empty()) return true;
    const std::string path = userpresets::Utf8Of(folder);
    const clap::PresetDiscoveryLocation user{clap::PresetIsUserContent, "User presets", clap::PresetLocationFile,
                                             path.c_str()};
    return indexer.declareLocation(&indexer, &user);
}

void CLAP_ABI providerDestroy(const clap::PresetDiscoveryProvider* provider) { delete provider; }

// The receiver's optional calls, made only where the host filled the slot.
void describe(const clap::PresetDiscoveryMetadataReceiver& receiver, std::uint32_t flags) {
    if (receiver.addPluginId != nullptr) receiver.addPluginId(&receiver, &ourPlugin);
    if (receiver.setFlags != nullptr) receiver.setFlags(&receiver, flags);
    if (receiver.addFeature != nullptr) receiver.addFeature(&receiver, "distortion");
}

bool factoryMetadata(const clap::PresetDiscoveryMetadataReceiver& receiver) {
    for (const FactoryPreset& preset : FactoryPresetBank()) {
        // The name is the load key: it names one preset of the bank, and
        // stays that preset's while presets join the bank.
        const std::string name(preset.name);
        if (!receiver.beginPreset(&receiver, name.c_str(), name.c_str())) return true;
        describe(receiver, clap::PresetIsFactoryContent);
        if (receiver.addCreator != nullptr) receiver.addCreator(&receiver, providerDescriptor.vendor);
    }
    return true;
}

void reportError(const clap::PresetDiscoveryMetadataReceiver& receiver, const std::string& message) {
    if (receiver.onError != nullptr) receiver.onError(&receiver, 0, message.c_str());
}

bool fileMetadata(const char* location, const clap::PresetDiscoveryMetadataReceiver& receiver) {
    const std::filesystem::path file = userpresets::PathOfUtf8(location);
    try {
        // Read whole, as a load would: a damaged file is no preset.
        UserPresetFileSettings(file);
    } catch (const presetfile::FileError& failure) {
        reportError(receiver, std::string("Grombler: ") + failure.what());
        return false;
    }
    // One preset per file: no load key.
    const std::string name = UserPresetName(file);
    if (receiver.beginPreset(&receiver, name.c_str(), nullptr)) describe(receiver, clap::PresetIsUserContent);
    return true;
}

bool CLAP_ABI providerGetMetadata(const clap::PresetDiscoveryProvider* /*provider*/, std::uint32_t locationKind,
                                  const char* location, const clap::PresetDiscoveryMetadataReceiver* receiver) {
    if (receiver == nullptr || receiver->beginPreset == nullptr) return false;
    try {
        if (locationKind == clap::PresetLocationPlugin) {
            if (location == nullptr) return factoryMetadata(*receiver);
            reportError(*receiver, "Grombler: the presets inside the plug-in have no location");
            return false;
        }
        if (locationKind == clap::PresetLocationFile && location != nullptr) return fileMetadata(location, *receiver);
        reportError(*receiver, "Grombler: no preset file at this location");
    } catch (const std::exception& failure) {
        reportError(*receiver, std::string("Grombler: presets not described: ") + failure.what());
    }
    return false;
}

const void* CLAP_ABI providerGetExtension(const clap::PresetDiscoveryProvider* /*provider*/, const char* /*id*/) {
    return nullptr;
}

std::uint32_t CLAP_ABI factoryCount(const clap::PresetDiscoveryFactory* /*factory*/) { return 1; }

const clap::PresetDiscoveryProviderDescriptor* CLAP_ABI
factoryDescriptor(const clap::PresetDiscoveryFactory* /*factory*/, std::uint32_t index) {
    return index == 0 ? &providerDescriptor : nullptr;
}

const clap::PresetDiscoveryProvider* CLAP_ABI factoryCreate(const clap::PresetDiscoveryFactory* /*factory*/,
                                                            const clap::PresetDiscoveryIndexer* indexer,
                                                            const char* providerId) {
    // Nothing is asked of the indexer until the host calls init.
    if (indexer == nullptr || providerId == nullptr || std::strcmp(providerId, providerDescriptor.id) != 0 ||
        !clap::VersionIsCompatible(indexer->clapVersion)) {
        return nullptr;
    }
    try {
        return new clap::PresetDiscoveryProvider{
            &providerDescriptor, const_cast<clap::PresetDiscoveryIndexer*>(indexer),
            providerInit,        providerDestroy,
            providerGetMetadata, providerGetExtension};
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

const clap::PresetDiscoveryFactory PresetDiscoveryFactory{factoryCount, factoryDescriptor, factoryCreate};

}  // namespace clapglue
