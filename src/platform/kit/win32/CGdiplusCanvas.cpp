// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/win32/CGdiplusCanvas.h"

#include "platform/kit/CFrame.h"
#include "platform/kit/Utf8.h"
#include "platform/kit/win32/CGdiplusDrawContext.h"

#include <cwchar>
#include <vector>

namespace {

// The installed PNG encoder, found by its MIME type.
bool pngEncoder(CLSID& encoder) {
    UINT count = 0;
    UINT bytes = 0;
    if (gdip::GdipGetImageEncodersSize(&count, &bytes) != gdip::Ok || bytes == 0) return false;
    // The size is the byte count GDI+ reports, not count times the struct size, because the
    // strings that the entries point to are stored in the same block. MimeType can therefore be
    // read only while buffer lives, whereas the Clsid is copied out by value.
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<gdip::ImageCodecInfo*>(buffer.data());
    if (gdip::GdipGetImageEncoders(count, bytes, codecs) != gdip::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            encoder = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

CGdiplusCanvas::CGdiplusCanvas(int width, int height)
    : session(GdiplusSession::acquire()), width(width), height(height) {
    // On failure both handles stay null while width and height keep the requested values, so the
    // other methods test bitmap or section before they work.
    create(width, height, section, bitmap);
}

bool CGdiplusCanvas::create(int newWidth, int newHeight, HBITMAP& newSection, gdip::GpBitmap*& newBitmap) const {
    newSection = nullptr;
    newBitmap = nullptr;
    if (!session || newWidth <= 0 || newHeight <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = newWidth;
    info.bmiHeader.biHeight = -newHeight;  // top-down rows, as GDI+ expects them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    newSection = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!newSection || !pixels) {
        if (newSection) DeleteObject(newSection);
        newSection = nullptr;
        return false;
    }
    // GDI+ draws straight into the section's memory and makes no copy, which is why copyTo can
    // blit from section what paint drew through bitmap. A 32-bit row needs no padding, so the
    // stride is four bytes a pixel: 100 pixels give 400 bytes.
    if (gdip::GdipCreateBitmapFromScan0(newWidth, newHeight, newWidth * 4, PixelFormat32bppPARGB,
                                        static_cast<BYTE*>(pixels), &newBitmap) != gdip::Ok) {
        newBitmap = nullptr;
        DeleteObject(newSection);
        newSection = nullptr;
        return false;
    }
    return true;
}

bool CGdiplusCanvas::resize(int newWidth, int newHeight) {
    HBITMAP newSection = nullptr;
    gdip::GpBitmap* newBitmap = nullptr;
    // The new pair is complete before the old one is touched, so a failure leaves the old buffer
    // and its size in use.
    if (!create(newWidth, newHeight, newSection, newBitmap)) return false;
    // The bitmap goes before the section, since it points into the section's pixels.
    if (bitmap) gdip::GdipDisposeImage(bitmap);
    if (section) DeleteObject(section);
    section = newSection;
    bitmap = newBitmap;
    width = newWidth;
    height = newHeight;
    return true;
}

CGdiplusCanvas::~CGdiplusCanvas() {
    if (bitmap) gdip::GdipDisposeImage(bitmap);
    if (section) DeleteObject(section);
}

void CGdiplusCanvas::paint(CFrame& owner, const CRect& deviceArea) {
    if (!bitmap) return;
    gdip::GpGraphics* graphics = nullptr;
    if (gdip::GdipGetImageGraphicsContext(bitmap, &graphics) != gdip::Ok) return;
    // Set before the context exists, while no scale applies, so the rectangle counts in device
    // pixels.
    gdip::GdipSetClipRect(graphics, static_cast<gdip::REAL>(deviceArea.left), static_cast<gdip::REAL>(deviceArea.top),
                          static_cast<gdip::REAL>(deviceArea.width()), static_cast<gdip::REAL>(deviceArea.height()),
                          gdip::CombineModeReplace);
    {
        // The inner block ends the context before the graphics object is deleted, because its
        // destructor still restores state on that object.
        CGdiplusDrawContext context(graphics, owner.getScale());
        owner.drawViews(context, owner.toPanel(deviceArea));
    }
    gdip::GdipDeleteGraphics(graphics);
}

void CGdiplusCanvas::copyTo(HDC dc, const RECT& area) const {
    if (!section) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ previous = SelectObject(memory, section);
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left, area.top,
           SRCCOPY);
    // GDI does not delete a bitmap that is selected into a DC, so section must be released here
    // for resize and the destructor to free it later.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

bool CGdiplusCanvas::readPixel(int x, int y, CColor& color) const {
    if (!bitmap || x < 0 || y < 0 || x >= width || y >= height) return false;
    gdip::ARGB pixel = 0;
    if (gdip::GdipBitmapGetPixel(bitmap, x, y, &pixel) != gdip::Ok) return false;
    // The pixel is 0xAARRGGBB and each cast keeps the low byte: 0x80FF4020 gives red 0xFF, green
    // 0x40, blue 0x20, alpha 0x80.
    color = CColor{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                   static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)};
    return true;
}

bool CGdiplusCanvas::writePng(const std::string& utf8Path) const {
    CLSID encoder;
    if (!bitmap || !pngEncoder(encoder)) return false;
    const std::u16string path16 = Utf8ToUtf16(utf8Path);
    // wchar_t is 16 bits on Windows, so copying unit by unit keeps surrogate pairs whole.
    const std::wstring path(path16.begin(), path16.end());
    return gdip::GdipSaveImageToFile(bitmap, path.c_str(), &encoder, nullptr) == gdip::Ok;
}
