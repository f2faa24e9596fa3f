// SPDX-License-Identifier: GPL-3.0-or-later
// The library's exported entry points. Each call builds one independent
// effect instance for the calling host, or answers null when it refuses.
#include "host/PluginEntry.h"

#if defined(_WIN32)
// The module definition file names the exports.
#define GROMBLER_EXPORT extern "C"
#else
#define GROMBLER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

GROMBLER_EXPORT vst2::AEffect* VST_CALL VSTPluginMain(vst2::HostCallback audioMaster) {
    return CreateEffectInstance(audioMaster);
}

GROMBLER_EXPORT vst2::AEffect* VST_CALL MAIN(vst2::HostCallback audioMaster) {
    return CreateEffectInstance(audioMaster);
}

#if !defined(_WIN32)
// The oldest hosts look for "main". A C++ function cannot be called that, so
// the symbol is an alias of VSTPluginMain under an assembler name. (Windows
// exports the same alias through the module definition file.)
GROMBLER_EXPORT vst2::AEffect* VST_CALL VstMainAlias(vst2::HostCallback audioMaster) __asm__("main")
    __attribute__((alias("VSTPluginMain")));
#endif
