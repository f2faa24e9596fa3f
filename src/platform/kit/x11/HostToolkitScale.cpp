// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/x11/HostToolkitScale.h"

#include "platform/kit/x11/X11Resources.h"

#include <dlfcn.h>

#include <cstdlib>
#include <optional>

namespace {

// Whether the process has GTK 3 loaded (asked without loading it).
bool Gtk3Loaded() {
    void* gtk = dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (gtk == nullptr) return false;
    // A successful dlopen adds a reference even with RTLD_NOLOAD; this gives it back.
    dlclose(gtk);
    return true;
}

}  // namespace

int HostToolkitScale() {
    if (!Gtk3Loaded()) return 1;
    const std::optional<double> scale = ScaleFromGdkScale(std::getenv("GDK_SCALE"));
    return scale ? static_cast<int>(*scale) : 1;
}

int ToHostPixels(int devicePixels, int hostScale) {
    if (hostScale <= 1) return devicePixels;
    // Ceiling division: 301 device pixels at scale 2 give (301 + 1) / 2 = 151, where plain
    // division would give 150.
    return (devicePixels + hostScale - 1) / hostScale;
}
