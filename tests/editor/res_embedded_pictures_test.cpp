// SPDX-License-Identifier: GPL-3.0-or-later
// The panel pictures compiled into the library: each id decodes as a PNG of
// the size and frame layout the panel draws from, and ids beyond them answer
// nothing.
#include "platform/kit/EmbeddedResources.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Fetches each embedded picture by id through LoadEmbeddedResource and checks the bytes three
// ways. The parameterised test decodes them with cairo, which pulls its input through readBytes
// and a ByteReader, then compares size and pixel format with the table row and reads filmstrip
// corners with alphaAt. The two plain tests skip decoding: one searches the raw bytes for chunk
// names, the other asks for ids that have no picture.
struct PictureCase {
    const char* name;
    int id;
    int width;
    int height;
    bool framesHaveTransparentCorners;
};

class EmbeddedPicture : public testing::TestWithParam<PictureCase> {};

struct ByteReader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t offset = 0;
};

// Cairo wants exactly `length` bytes per call, so a shorter remainder is an error, not a partial
// read. The offset never passes size, which keeps the unsigned subtraction from wrapping.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->size - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Needs an ARGB32 surface: each pixel is a 32-bit word in native byte order with alpha in the top
// eight bits. Rows are stride bytes apart, which may be more than 4 * width.
std::uint32_t alphaAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(surface) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return pixel >> 24;
}

TEST_P(EmbeddedPicture, DecodesToItsSizeWithAlpha) {
    const PictureCase& picture = GetParam();
    const void* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(LoadEmbeddedResource(picture.id, &data, &size));
    ASSERT_NE(data, nullptr);

    ByteReader reader{static_cast<const unsigned char*>(data), size};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    // On failure cairo returns an error surface, not null, so the status has to be checked before
    // any pixel is read.
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(surface), picture.width);
    EXPECT_EQ(cairo_image_surface_get_height(surface), picture.height);
    EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_ARGB32);

    // Filmstrip frames are drawn over the skin: each square frame must let
    // the skin show at its corners. The skin itself covers everything.
    const int frame = picture.width;
    // Steps one square at a time: the 40 by 80 Switch gives tops 0 and 40, and the second frame is
    // probed at (0, 40) and (39, 79).
    for (int top = 0; top + frame <= picture.height; top += frame) {
        for (const auto& [x, y] : {std::pair{0, top}, std::pair{frame - 1, top + frame - 1}}) {
            if (picture.framesHaveTransparentCorners) {
                EXPECT_EQ(alphaAt(surface, x, y), 0u) << "frame at " << top;
            } else {
                EXPECT_EQ(alphaAt(surface, x, y), 255u);
            }
        }
        if (!picture.framesHaveTransparentCorners) break;
    }
    cairo_surface_destroy(surface);
}

INSTANTIATE_TEST_SUITE_P(Panel, EmbeddedPicture,
                         testing::Values(PictureCase{"Skin", 0, 704, 272, false},
                                         PictureCase{"Knobs", 1, 64, 2048, true},
                                         PictureCase{"Switch", 2, 40, 80, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmbeddedPictureSkin, CarriesColourSpaceChunks) {
    const void* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(LoadEmbeddedResource(0, &data, &size));
    const std::string_view bytes(static_cast<const char*>(data), size);
    // Keeps only what precedes the image data, so a chance match in compressed bytes cannot count.
    // Without IDAT, find gives npos and min turns that into the full size.
    const std::string_view header = bytes.substr(0, std::min<std::size_t>(bytes.find("IDAT"), size));
    for (const char* chunk : {"sRGB", "gAMA", "cHRM"}) {
        EXPECT_NE(header.find(chunk), std::string_view::npos) << chunk;
    }
}

TEST(EmbeddedPictureLookup, UnknownIdsAnswerNothingAndLeaveOutputsAlone) {
    for (const int id : {3, 4, -1, 100, 101}) {
        // Both outputs start with recognisable values, so even a write of null or 0 would show.
        const void* data = &id;
        std::size_t size = 77;
        EXPECT_FALSE(LoadEmbeddedResource(id, &data, &size)) << id;
        EXPECT_EQ(data, &id) << id;
        EXPECT_EQ(size, 77u) << id;
    }
}

}  // namespace
