// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the built plug-in library the way a host does and finds its entry
// points by name.
#pragma once

#include "platform/vst2/AEffect.h"

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

class PluginLibrary {
public:
    using EntryPoint = vst2::AEffect*(VST_CALL*)(vst2::HostCallback);

    explicit PluginLibrary(const std::string& path) {
#if defined(_WIN32)
        handle = LoadLibraryA(path.c_str());
#else
        // RTLD_NOW makes unresolved functions fail the load here, not at a later call; RTLD_LOCAL
        // keeps the library's symbols from serving libraries loaded afterwards.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    }
    ~PluginLibrary() {
        if (handle != nullptr) {
#if defined(_WIN32)
            FreeLibrary(static_cast<HMODULE>(handle));
#else
            dlclose(handle);
#endif
        }
    }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return handle != nullptr; }

    EntryPoint entry(const char* name) const { return reinterpret_cast<EntryPoint>(symbol(name)); }

    // Any exported symbol (another format's entry), or nullptr.
    void* symbol(const char* name) const {
        if (handle == nullptr) {
            return nullptr;
        }
#if defined(_WIN32)
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
        return dlsym(handle, name);
#endif
    }

private:
    void* handle = nullptr;
};
