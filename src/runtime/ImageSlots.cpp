// SPDX-License-Identifier: GPL-3.0-or-later
// Image slots: loaded on first use from the embedded resource with the
// slot's number, else from the file registered for it beside the library.
#include "runtime/Tavrin.h"

void CTavrinGraphics::EnsureImage(std::int32_t index) {
    ImageSlot& slot = ImageSlots[index];
    // A handle means the slot was loaded, or failed and must not be retried.
    if (slot.bitmap) return;
    // Without a registered file name the slot stays untouched and is asked
    // again next time.
    if (FileNames.find(index) == FileNames.end()) return;
    // Nothing can be loaded without a canvas; the slot is asked again later.
    TavrinCanvas* canvas = Canvas();
    if (canvas == nullptr) return;

    slot.bitmap = canvas->NewImage();
    slot.width = 0.0;
    slot.height = 0.0;
    const auto takeSize = [&slot, canvas] {
        slot.width = canvas->ImageWidth(slot.bitmap.get());
        slot.height = canvas->ImageHeight(slot.bitmap.get());
    };
    if (canvas->LoadImageResource(slot.bitmap.get(), index)) {
        takeSize();
        return;
    }
    // A failed load leaves the handle empty, ready for the file.
    const std::string path = ResolvePath(StringById(index));
    if (canvas->LoadImageFile(slot.bitmap.get(), path)) {
        takeSize();
        return;
    }
    DebugLog("Unable to load: " + path);
}

void CTavrinGraphics::ImageSize(std::int32_t index, double& width, double& height) {
    EnsureImage(index);
    const ImageSlot& slot = ImageSlots[index];
    width = slot.width;
    height = slot.height;
}

void CTavrinGraphics::BlitImage(std::int32_t index, double left, double top, double right, double bottom,
                                double sourceX, double sourceY) {
    EnsureImage(index);
    TavrinCanvas* canvas = Canvas();
    if (canvas == nullptr) return;
    BitmapHandle* handle = ImageSlots[index].bitmap.get();
    if (canvas->DrawImage(handle, left, top, right, bottom, sourceX, sourceY)) return;
    // A red box with the word in yellow, centred, in the current font.
    canvas->SetFillColor(255, 0, 0, 255);
    canvas->Rect(left, top, right, bottom, 1);
    canvas->SetFontColor(255, 255, 0, 255);
    canvas->String("ERROR", left, top, right, bottom, 0, 1);
}
