// SPDX-License-Identifier: GPL-3.0-or-later
// A VST 2.x plug-in library loaded into this process, and the entry point
// that creates instances of its effect.
#pragma once

#include "platform/vst2/AEffect.h"

#include <filesystem>

class PluginLibrary {
public:
    // Loads the library at path and finds its entry point (VSTPluginMain, or
    // main for older plug-ins). Throws RenderError when either fails.
    explicit PluginLibrary(const std::filesystem::path& path);
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The entry point's answer: a new effect record or null when it refuses.
    vst2::AEffect* createEffect(vst2::HostCallback host) const;

    const std::filesystem::path& path() const { return path_; }

private:
    using EntryPoint = vst2::AEffect*(VST_CALL*)(vst2::HostCallback);

    void* findEntryInLibrary(const char* name) const;

    std::filesystem::path path_;
    // Never closed: the library stays loaded until the process ends, as in
    // most hosts. Caches that a plug-in (or a library it pulls in) keeps in
    // static storage would otherwise be cut loose, and a plug-in's static
    // destructors are the least tested code it has.
    void* handle_ = nullptr;
    EntryPoint entry_ = nullptr;
};
