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
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The entry point's answer: a new effect record or null when it refuses.
    vst2::AEffect* createEffect(vst2::HostCallback host) const;

    const std::filesystem::path& path() const { return path_; }

private:
    using EntryPoint = vst2::AEffect*(VST_CALL*)(vst2::HostCallback);

    void* findEntryInLibrary(const char* name) const;

    std::filesystem::path path_;
    void* handle_ = nullptr;
    EntryPoint entry_ = nullptr;
};
