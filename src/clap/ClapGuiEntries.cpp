// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap/ClapGuiEntries.h"

#include <cstring>

#include "clap/CClapPlugin.h"

namespace clapglue {

namespace {

CClapPlugin& of(const clap::Plugin* plugin) { return CClapPlugin::Of(plugin); }

// The editor of an instance, when it has one and the call is on the main thread.
CClapEditor* editorFor(const clap::Plugin* plugin, const char* call) {
    // Looks the instance up first, so that the thread check can be made and logged under the name
    // of the call.
    CClapPlugin& instance = of(plugin);
    // Null has two causes, a call off the main thread or no editor at present, and callers treat
    // both as a refusal.
    return instance.OnMainThreadCall(call) ? instance.Editor() : nullptr;
}

bool CLAP_ABI isApiSupported(const clap::Plugin* plugin, const char* api, bool floating) {
    // The null test stands before strcmp, which may not be given a null. A floating window is
    // refused whatever the api.
    return of(plugin).OnMainThreadCall("gui.is_api_supported") && api != nullptr && !floating &&
           std::strcmp(api, CClapEditor::Api()) == 0;
}

bool CLAP_ABI getPreferredApi(const clap::Plugin* plugin, const char** api, bool* floating) {
    // Nothing is written unless both pointers are usable and the thread is right, so a refused
    // call leaves the host's variables as they were.
    if (api == nullptr || floating == nullptr || !of(plugin).OnMainThreadCall("gui.get_preferred_api")) return false;
    *api = CClapEditor::Api();
    *floating = false;
    return true;
}

bool CLAP_ABI create(const clap::Plugin* plugin, const char* api, bool floating) {
    try {
        // Making an editor may throw; the host then gets false, as for any other refusal.
        return of(plugin).CreateEditor(api, floating);
    } catch (...) {
        return false;
    }
}

// From here on Editor() is null, so the other entries refuse until create is called again.
void CLAP_ABI destroy(const clap::Plugin* plugin) { of(plugin).DestroyEditor(); }

// The host's scale, unless the user chose a size on the panel's menu.
bool CLAP_ABI setScale(const clap::Plugin* plugin, double scale) {
    CClapEditor* editor = editorFor(plugin, "gui.set_scale");
    return editor != nullptr && editor->SetScale(scale);
}

bool CLAP_ABI getSize(const clap::Plugin* plugin, std::uint32_t* width, std::uint32_t* height) {
    const CClapEditor* editor = editorFor(plugin, "gui.get_size");
    // All three pointers are tested before either size is written, so the host never gets a width
    // without a height.
    if (width == nullptr || height == nullptr || editor == nullptr) return false;
    *width = editor->Width();
    *height = editor->Height();
    return true;
}

// Agrees with adjustSize and setSize below: if one starts to allow resizing, the others have to
// follow.
bool CLAP_ABI canResize(const clap::Plugin* /*plugin*/) { return false; }

// The panel keeps its size in both directions.
bool CLAP_ABI getResizeHints(const clap::Plugin* plugin, clap::GuiResizeHints* hints) {
    // The editor is fetched just to refuse the call without one; the hints do not depend on it.
    if (hints == nullptr || editorFor(plugin, "gui.get_resize_hints") == nullptr) return false;
    *hints = clap::GuiResizeHints{};
    return true;
}

bool CLAP_ABI adjustSize(const clap::Plugin* /*plugin*/, std::uint32_t* /*width*/, std::uint32_t* /*height*/) {
    return false;
}

// The panel has one size at its scale; a host asking for it is answered yes.
bool CLAP_ABI setSize(const clap::Plugin* plugin, std::uint32_t width, std::uint32_t height) {
    const CClapEditor* editor = editorFor(plugin, "gui.set_size");
    // An exact match is needed in both directions. One pixel off is refused, and the panel is not
    // changed in either case.
    return editor != nullptr && width == editor->Width() && height == editor->Height();
}

bool CLAP_ABI setParent(const clap::Plugin* plugin, const clap::Window* window) {
    CClapEditor* editor = editorFor(plugin, "gui.set_parent");
    try {
        // The window is tested before it is dereferenced, and a throw while attaching the panel
        // reads as a failed attachment.
        return editor != nullptr && window != nullptr && editor->SetParent(*window);
    } catch (...) {
        return false;
    }
}

// Only embedded editors: nothing floats.
bool CLAP_ABI setTransient(const clap::Plugin* /*plugin*/, const clap::Window* /*window*/) { return false; }
// Does nothing, but the slot must hold a function, as hosts may call it without testing for null.
void CLAP_ABI suggestTitle(const clap::Plugin* /*plugin*/, const char* /*title*/) {}

bool CLAP_ABI show(const clap::Plugin* plugin) {
    CClapEditor* editor = editorFor(plugin, "gui.show");
    return editor != nullptr && editor->Show();
}

bool CLAP_ABI hide(const clap::Plugin* plugin) {
    CClapEditor* editor = editorFor(plugin, "gui.hide");
    return editor != nullptr && editor->Hide();
}

void CLAP_ABI onTimer(const clap::Plugin* plugin, clap::Id timer) {
    // A tick that arrives after the editor was destroyed finds null here and is dropped.
    if (CClapEditor* editor = editorFor(plugin, "timer_support.on_timer")) editor->OnTimer(timer);
}

// The readiness flags are not passed on, so OnFd learns which descriptor woke it but not whether
// for reading or writing.
void CLAP_ABI onFd(const clap::Plugin* plugin, int fd, std::uint32_t /*flags*/) {
    if (CClapEditor* editor = editorFor(plugin, "posix_fd_support.on_fd")) editor->OnFd(fd);
}

}  // namespace

// Order matters more here than the compiler can check: show, hide and canResize share one
// signature, as do getSize and adjustSize, so swapping them would build without a word.
const clap::PluginGui GuiEntries{isApiSupported, getPreferredApi, create,         destroy,    setScale,
                                 getSize,        canResize,       getResizeHints, adjustSize, setSize,
                                 setParent,      setTransient,    suggestTitle,   show,       hide};
const clap::PluginTimerSupport TimerEntries{onTimer};
// Defined on every platform, although getExtension hands it out off Windows alone.
const clap::PluginPosixFdSupport FdEntries{onFd};

}  // namespace clapglue
