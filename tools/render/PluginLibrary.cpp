// SPDX-License-Identifier: GPL-3.0-or-later
#include "PluginLibrary.h"

#include "RenderError.h"

#include <dlfcn.h>
#include <link.h>

namespace {

// dlopen searches the library path for a bare file name; a path the user
// typed must name that file and nothing else.
std::filesystem::path explicitPath(const std::filesystem::path& path) {
    if (path.has_parent_path()) return path;
    return std::filesystem::path(".") / path;
}

}  // namespace

PluginLibrary::PluginLibrary(const std::filesystem::path& path) : path_(path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw RenderError("plug-in library not found: " + path.string());
    }
    handle_ = dlopen(explicitPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        throw RenderError("cannot load plug-in library " + path.string() + ": " + (reason ? reason : "unknown error"));
    }
    void* entry = findEntryInLibrary("VSTPluginMain");
    if (entry == nullptr) entry = findEntryInLibrary("main");
    if (entry == nullptr) {
        throw RenderError("not a VST 2.x plug-in (no VSTPluginMain or main entry point): " + path.string());
    }
    entry_ = reinterpret_cast<EntryPoint>(entry);
}

vst2::AEffect* PluginLibrary::createEffect(vst2::HostCallback host) const { return entry_(host); }

// A symbol found through the handle may come from one of the library's own
// dependencies; an entry point only counts when the library defines it.
void* PluginLibrary::findEntryInLibrary(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) return nullptr;
    link_map* library = nullptr;
    Dl_info owner{};
    if (dlinfo(handle_, RTLD_DI_LINKMAP, &library) != 0 || dladdr(symbol, &owner) == 0) return nullptr;
    if (reinterpret_cast<ElfW(Addr)>(owner.dli_fbase) != library->l_addr) return nullptr;
    return symbol;
}
