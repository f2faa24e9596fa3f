// SPDX-License-Identifier: GPL-3.0-or-later
// The module's entry points, and only these are exported: the factory on
// every platform, the module's start and end where the platform has them.
#include "vst3/CVst3Factory.h"

#if defined(_WIN32)
#define VST3_EXPORT extern "C" __declspec(dllexport)
#else
#define VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

VST3_EXPORT vst3::IPluginFactory* VST3_CALL GetPluginFactory() { return vst3glue::TheFactory(); }

// Nothing to set up or tear down beyond what the factory and each instance
// do for themselves, so any number of calls in any order succeed.
#if defined(_WIN32)
VST3_EXPORT bool InitDll() { return true; }
VST3_EXPORT bool ExitDll() { return true; }
#else
VST3_EXPORT bool ModuleEntry(void* /*sharedLibraryHandle*/) { return true; }
VST3_EXPORT bool ModuleExit() { return true; }
#endif
