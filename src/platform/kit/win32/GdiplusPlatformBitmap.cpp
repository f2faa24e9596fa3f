// SPDX-License-Identifier: GPL-3.0-or-later
// Picture decoding with GDI+. Whatever GDI+ decodes (from bytes through a
// memory stream, or from a file) is copied at once into a premultiplied
// 32-bit bitmap of our own and the decoded image released, so that no stream
// or file stays open and drawing needs no format conversion.
#include "platform/kit/CPlatformBitmap.h"
#include "platform/kit/Utf8.h"
#include "platform/kit/win32/CGdiplusBitmap.h"

#include <shlwapi.h>

#include <climits>
#include <string>

// Turns encoded pictures or raw ARGB pixels into bitmaps that keep GDI+ running for as long as
// they exist. The entry points acquire the session before their first GDI+ call. Bytes and files
// then pass through ownedCopy, which hands the decoded rows to fromArgbRows; raw pixels go there
// directly. A finished bitmap owns its GDI+ image and a share of the session.
CGdiplusBitmap::CGdiplusBitmap(std::shared_ptr<GdiplusSession> session, gdip::GpBitmap* bitmap)
    : session(std::move(session)), bitmap(bitmap) {
    UINT width = 0;
    UINT height = 0;
    gdip::GdipGetImageWidth(bitmap, &width);
    gdip::GdipGetImageHeight(bitmap, &height);
    pixelWidth = static_cast<int>(width);
    pixelHeight = static_cast<int>(height);
}

// This body runs before the members are destroyed, so the image goes while its share of the
// session still keeps GDI+ started.
CGdiplusBitmap::~CGdiplusBitmap() { gdip::GdipDisposeImage(bitmap); }

namespace {

std::unique_ptr<CPlatformBitmap> fromArgbRows(const std::shared_ptr<GdiplusSession>& session, int width, int height,
                                              const void* rows, INT stride) {
    gdip::GpBitmap* bitmap = nullptr;
    if (gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, &bitmap) != gdip::Ok) {
        return nullptr;
    }
    // Writing through a caller buffer in plain ARGB lets GDI+ premultiply.
    const gdip::GpRect area(0, 0, width, height);
    gdip::BitmapData data{};
    data.Width = static_cast<UINT>(width);
    data.Height = static_cast<UINT>(height);
    data.Stride = stride;
    data.PixelFormat = PixelFormat32bppARGB;
    // The cast is needed because Scan0 is not const; a write lock only reads from the caller's
    // buffer.
    data.Scan0 = const_cast<void*>(rows);
    // The lock merely registers the rows, and the unlock copies and converts them, so both must
    // succeed. Half-transparent red 0x80FF0000 ends up stored as 0x80800000.
    const bool copied =
        gdip::GdipBitmapLockBits(bitmap, &area, gdip::ImageLockModeWrite | gdip::ImageLockModeUserInputBuf,
                                 PixelFormat32bppARGB, &data) == gdip::Ok &&
        gdip::GdipBitmapUnlockBits(bitmap, &data) == gdip::Ok;
    if (!copied) {
        gdip::GdipDisposeImage(bitmap);
        return nullptr;
    }
    return std::make_unique<CGdiplusBitmap>(session, bitmap);
}

// Takes over decoded (which may be null).
std::unique_ptr<CPlatformBitmap> ownedCopy(const std::shared_ptr<GdiplusSession>& session, gdip::GpBitmap* decoded) {
    if (!decoded) return nullptr;
    UINT width = 0;
    UINT height = 0;
    gdip::GdipGetImageWidth(decoded, &width);
    gdip::GdipGetImageHeight(decoded, &height);
    std::unique_ptr<CPlatformBitmap> copy;
    // A failed size query leaves 0 and so ends in null. The width limit, 536870911, keeps a row of
    // four-byte pixels within an int.
    if (width > 0 && height > 0 && width <= INT_MAX / 4 && height <= INT_MAX) {
        const gdip::GpRect area(0, 0, static_cast<INT>(width), static_cast<INT>(height));
        gdip::BitmapData data{};
        if (gdip::GdipBitmapLockBits(decoded, &area, gdip::ImageLockModeRead, PixelFormat32bppARGB, &data) ==
            gdip::Ok) {
            // Scan0 is valid only until the unlock, so the copy is finished first. The stride
            // comes from GDI+ and need not equal width * 4.
            copy = fromArgbRows(session, area.Width, area.Height, data.Scan0, data.Stride);
            gdip::GdipBitmapUnlockBits(decoded, &data);
        }
    }
    gdip::GdipDisposeImage(decoded);
    return copy;
}

}  // namespace

std::unique_ptr<CPlatformBitmap> DecodePlatformBitmap(const void* data, std::size_t size) {
    // The memory stream takes its length as a UINT; a larger size would be cut short by the cast
    // below.
    if (!data || size == 0 || size > UINT_MAX) return nullptr;
    auto session = GdiplusSession::acquire();
    if (!session) return nullptr;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(data), static_cast<UINT>(size));
    if (!stream) return nullptr;
    gdip::GpBitmap* decoded = nullptr;
    if (gdip::GdipCreateBitmapFromStream(stream, &decoded) != gdip::Ok) decoded = nullptr;
    auto bitmap = ownedCopy(session, decoded);
    // GDI+ may read from the stream while the decoded image lives, so it is released only after
    // ownedCopy has disposed of that image.
    stream->Release();
    return bitmap;
}

std::unique_ptr<CPlatformBitmap> LoadPlatformBitmapFile(const std::string& utf8Path) {
    auto session = GdiplusSession::acquire();
    if (!session) return nullptr;
    const std::u16string path16 = Utf8ToUtf16(utf8Path);
    const std::wstring path(path16.begin(), path16.end());
    gdip::GpBitmap* decoded = nullptr;
    if (gdip::GdipCreateBitmapFromFile(path.c_str(), &decoded) != gdip::Ok) decoded = nullptr;
    return ownedCopy(session, decoded);
}

std::unique_ptr<CPlatformBitmap> CreatePlatformBitmap(int width, int height, const std::uint32_t* argbPixels) {
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 || !argbPixels) return nullptr;
    auto session = GdiplusSession::acquire();
    if (!session) return nullptr;
    // The caller's rows must follow each other without padding: a width of 3 gives a stride of 12
    // bytes.
    return fromArgbRows(session, width, height, argbPixels, width * 4);
}
