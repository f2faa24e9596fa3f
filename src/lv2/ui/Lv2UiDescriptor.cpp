// SPDX-License-Identifier: GPL-3.0-or-later
// The UI descriptor hosts find through lv2ui_descriptor. The host's window
// (ui:parent) is required; ui:resize, ui:touch and the host's ui:scaleFactor
// option are used when offered, and the host drives the panel through the
// idle interface.
#include <cstring>
#include <optional>
#include <string_view>

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "lv2/Lv2Identity.h"
#include "lv2/ui/CLv2Ui.h"

namespace {

using lv2glue::CLv2Ui;

// Walks the host's null-terminated array; a null array yields nothing. A feature offered with null
// data looks the same to the callers as one not offered, which suits them, since each needs the
// data.
const void* findFeature(const LV2_Feature* const* features, const char* uri) {
    for (const LV2_Feature* const* feature = features; feature != nullptr && *feature != nullptr; ++feature) {
        if (std::string_view((*feature)->URI) == uri) {
            return (*feature)->data;
        }
    }
    return nullptr;
}

// ui:scaleFactor among the host's options (a float), when it gives one.
std::optional<float> hostScaleFactor(const LV2_Feature* const* features) {
    const auto* options = static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
    const auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    // Option keys and types are numbers the host assigns to URIs, so without its map there is
    // nothing to compare them with.
    if (options == nullptr || map == nullptr) return std::nullopt;
    const LV2_URID scaleFactor = map->map(map->handle, LV2_UI__scaleFactor);
    const LV2_URID atomFloat = map->map(map->handle, LV2_ATOM__Float);
    // The array ends at an entry with key 0 and a null value. An option of another type or size,
    // such as the same key holding a double, is passed over and the search goes on.
    for (const LV2_Options_Option* option = options; option->key != 0 || option->value != nullptr; ++option) {
        if (option->key == scaleFactor && option->type == atomFloat && option->size == sizeof(float) &&
            option->value != nullptr) {
            float value;
            // The value is an untyped pointer with no promised alignment, so it is copied out
            // rather than read through a float pointer.
            std::memcpy(&value, option->value, sizeof value);
            return value;
        }
    }
    return std::nullopt;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor* /*descriptor*/, const char* pluginUri, const char* /*bundlePath*/,
                         LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features) {
    // The X11 window's id travels in the pointer itself; it is not an address to read through.
    void* parent = const_cast<void*>(findFeature(features, LV2_UI__parent));
    // Refused before anything is created. Touch and resize are not checked, as CLv2Ui takes null
    // for either.
    if (pluginUri == nullptr || std::strcmp(pluginUri, lv2glue::kPluginUri) != 0 || parent == nullptr ||
        write == nullptr || widget == nullptr) {
        return nullptr;
    }
    try {
        auto* ui = new CLv2Ui(write, controller, static_cast<const LV2UI_Touch*>(findFeature(features, LV2_UI__touch)),
                              static_cast<const LV2UI_Resize*>(findFeature(features, LV2_UI__resize)));
        // Must come before Open, which decides the size the window starts at.
        if (const std::optional<float> scale = hostScaleFactor(features)) ui->SetHostScale(*scale);
        if (!ui->Open(parent)) {
            delete ui;
            return nullptr;
        }
        *widget = ui->Widget();
        return ui;
    } catch (...) {
        return nullptr;
    }
}

// The handle is the CLv2Ui that instantiate returned; deleting it also destroys the panel, which
// closes its window.
void cleanup(LV2UI_Handle handle) { delete static_cast<CLv2Ui*>(handle); }

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer) {
    static_cast<CLv2Ui*>(handle)->PortEvent(port, bufferSize, format, buffer);
}

int idle(LV2UI_Handle handle) { return static_cast<CLv2Ui*>(handle)->HostIdle(); }

const void* extensionData(const char* uri) {
    // Static because the host keeps the pointer after this call returns.
    static const LV2UI_Idle_Interface idleInterface{idle};
    if (uri != nullptr && std::strcmp(uri, LV2_UI__idleInterface) == 0) {
        return &idleInterface;
    }
    return nullptr;
}

const LV2UI_Descriptor descriptor{lv2glue::kUiUri, instantiate, cleanup, portEvent, extensionData};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    // Hosts count up from 0 until they get null, so the null ends the list.
    return index == 0 ? &descriptor : nullptr;
}
