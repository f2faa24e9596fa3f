// SPDX-License-Identifier: GPL-3.0-or-later
// Loads one installed plug-in file the way its hosts do and prints what it
// answers: the packages' install checks (a clean Debian root, the Windows
// installers under Wine) run it on every format where it landed.
//   grombler-load-check vst2 PATH/Grombler.so|.dll
//   grombler-load-check vst3 PATH/Grombler.vst3/Contents/<arch>/Grombler.so|.vst3
//   grombler-load-check clap PATH/Grombler.clap
//   grombler-load-check lv2  PATH/Grombler.lv2/Grombler_dsp.so     (Linux)
// Exit status 0 when the entry answered as the plug-in does, 1 otherwise.
#include <cstdio>
#include <cstring>
#include <string>

#include "PluginLibrary.h"
#include "Vst3Host.h"
#include "clap/ClapInterface.h"
#if !defined(_WIN32)
#include <lv2/core/lv2.h>
#endif

namespace {

// The callback handed to the VST2 entry, which a plug-in may call before that entry has even
// returned. It answers 2400 to the version question, so the plug-in sees a VST 2.4 host, and 0 to
// every other opcode.
vst2::IntPtr VST_CALL AnswerVersion(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

bool CheckVst2(const std::string& path) {
    PluginLibrary library(path);
    PluginLibrary::EntryPoint entry = library.entry("VSTPluginMain");
    vst2::AEffect* effect = entry != nullptr ? entry(AnswerVersion) : nullptr;
    // The null test has to come first, since the magic number is read through the pointer. Both
    // tests stand before the first dispatcher call, which would otherwise jump through an
    // unchecked address.
    if (effect == nullptr || effect->magic != vst2::kEffectMagic) return false;
    // Zero-filled, so a plug-in that leaves the name unwritten prints as an empty string.
    char name[64] = {};
    effect->dispatcher(effect, vst2::effGetEffectName, 0, 0, name, 0.0f);
    std::printf("vst2 %s: \"%s\", vendor version %d, %d parameters\n", path.c_str(), name,
                static_cast<int>(effect->dispatcher(effect, vst2::effGetVendorVersion, 0, 0, nullptr, 0.0f)),
                static_cast<int>(effect->numParams));
    // effClose makes the plug-in free its effect, so everything read from it, the parameter count
    // included, has to be printed before this call.
    effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    return true;
}

bool CheckVst3(const std::string& path) {
    using namespace vst3;
    using namespace vst3host;
    Module module(path);
    if (module.factory == nullptr || module.factory->countClasses() < 1) return false;
    // The reference obtained here is given back below on success and failure alike, before the
    // early return. The class data stays usable after that because it was written into the local
    // info.
    auto* factory3 = Query<IPluginFactory3>(module.factory, iid::IPluginFactory3);
    PClassInfo2 info{};
    const bool answered = factory3 != nullptr && factory3->getClassInfo2(0, &info) == kResultOk;
    if (factory3 != nullptr) factory3->release();
    if (!answered) return false;
    std::printf("vst3 %s: \"%s\", class version %s\n", path.c_str(), info.name, info.version);
    return true;
}

bool CheckClap(const std::string& path) {
    PluginLibrary library(path);
    const auto* entry = reinterpret_cast<const clap::PluginEntry*>(library.symbol("clap_entry"));
    // CLAP wants init before any other call on the entry. When init fails there is nothing to
    // undo, so this return skips deinit.
    if (entry == nullptr || !entry->init(path.c_str())) return false;
    const auto* factory = static_cast<const clap::PluginFactory*>(entry->getFactory(clap::PluginFactoryId));
    // Exactly one plug-in is expected: a count of 0 or 2 leaves the descriptor null and fails the
    // check.
    const clap::PluginDescriptor* descriptor = factory != nullptr && factory->getPluginCount(factory) == 1
                                                   ? factory->getPluginDescriptor(factory, 0)
                                                   : nullptr;
    // The descriptor's strings belong to the plug-in, so they are printed before deinit.
    // Afterwards the pointer is only compared with null.
    if (descriptor != nullptr)
        std::printf("clap %s: \"%s\" (%s), version %s\n", path.c_str(), descriptor->name, descriptor->id,
                    descriptor->version);
    entry->deinit();
    return descriptor != nullptr;
}

#if !defined(_WIN32)
bool CheckLv2(const std::string& path) {
    PluginLibrary library(path);
    // Index 0 asks for the library's first descriptor. Nothing is instantiated, so there is
    // nothing to clean up.
    const auto find = reinterpret_cast<LV2_Descriptor_Function>(library.symbol("lv2_descriptor"));
    const LV2_Descriptor* descriptor = find != nullptr ? find(0) : nullptr;
    if (descriptor == nullptr) return false;
    std::printf("lv2 %s: %s\n", path.c_str(), descriptor->URI);
    return true;
}
#endif

}  // namespace

// A wrong command line exits with 2, which keeps it apart from the 1 of a plug-in that did not
// load.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s vst2|vst3|clap|lv2 PLUGIN-FILE\n", argv[0]);
        return 2;
    }
    const std::string format = argv[1];
    const std::string path = argv[2];
    bool loaded = false;
    if (format == "vst2") {
        loaded = CheckVst2(path);
    } else if (format == "vst3") {
        loaded = CheckVst3(path);
    } else if (format == "clap") {
        loaded = CheckClap(path);
#if !defined(_WIN32)
    } else if (format == "lv2") {
        loaded = CheckLv2(path);
#endif
    } else {
        std::fprintf(stderr, "%s: no format '%s' (vst2, vst3, clap, lv2)\n", argv[0], argv[1]);
        return 2;
    }
    if (!loaded) std::fprintf(stderr, "%s: %s did not load as a %s plug-in\n", argv[0], argv[2], argv[1]);
    return loaded ? 0 : 1;
}
