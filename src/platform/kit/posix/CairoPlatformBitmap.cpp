// SPDX-License-Identifier: GPL-3.0-or-later
// Picture decoding with cairo's PNG reader; every picture ends up as an
// ARGB32 image surface.
#include "platform/kit/CPlatformBitmap.h"
#include "platform/kit/posix/CCairoBitmap.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Makes cairo pictures from PNG data in memory, from a file or from raw pixels. A file is read
// into memory and decoded like any other data, with readBytes feeding cairo from a ByteReader that
// tracks what is left. Decoded surfaces pass through asArgb32, while raw pixels are written
// straight into a surface of that format. Each way answers null on failure, and otherwise a
// CCairoBitmap that owns the surface.
struct ByteReader {
    const unsigned char* next;
    std::size_t left;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    // Cairo needs exactly length bytes, so data that ends early fails the decoding instead of
    // giving a partial read.
    if (length > reader->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->next, length);
    reader->next += length;
    reader->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

// Takes over surface; answers an ARGB32 picture or null.
std::unique_ptr<CPlatformBitmap> asArgb32(cairo_surface_t* surface) {
    // A failed decode still hands over a surface, in an error state, that must be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_t* converted = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
        cairo_t* cr = cairo_create(converted);
        cairo_set_source_surface(cr, surface, 0.0, 0.0);
        // Pictures without an alpha channel come out fully opaque here.
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        surface = converted;
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
    }
    return std::make_unique<CCairoBitmap>(surface);
}

// Cairo expects colours already multiplied by alpha. A channel of 200 at alpha 128 becomes (25600
// + 127) / 255 = 100; alpha 255 leaves it unchanged and alpha 0 clears it.
std::uint32_t premultiplied(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    auto scale = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
    return (alpha << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
}

}  // namespace

std::unique_ptr<CPlatformBitmap> DecodePlatformBitmap(const void* data, std::size_t size) {
    if (!data || size == 0) return nullptr;
    ByteReader reader{static_cast<const unsigned char*>(data), size};
    // Cairo reads the whole stream before it returns, so neither the reader nor the data has to
    // outlive this call.
    return asArgb32(cairo_image_surface_create_from_png_stream(readBytes, &reader));
}

std::unique_ptr<CPlatformBitmap> LoadPlatformBitmapFile(const std::string& utf8Path) {
    // Our paths may use the backslash as separator (names registered for
    // Windows, like "res\\skin1.png"); here only the slash separates.
    std::string path = utf8Path;
    std::replace(path.begin(), path.end(), '\\', '/');
    // Read whole and closed at once, so the file is not held while drawing.
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // An empty file has size 0 and so gives null as well.
    return DecodePlatformBitmap(bytes.data(), bytes.size());
}

std::unique_ptr<CPlatformBitmap> CreatePlatformBitmap(int width, int height, const std::uint32_t* argbPixels) {
    if (width <= 0 || height <= 0 || !argbPixels) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes and may exceed width * 4, so each row is found from the byte
        // pointer. The source rows follow each other without padding.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            row[x] = premultiplied(argbPixels[static_cast<std::size_t>(y) * width + x]);
        }
    }
    // Tells cairo that the memory was changed behind its back; the flush before writing is the
    // other half of that rule.
    cairo_surface_mark_dirty(surface);
    return std::make_unique<CCairoBitmap>(surface);
}
