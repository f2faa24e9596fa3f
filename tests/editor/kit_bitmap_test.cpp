// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps: decoding, drawing a part of one, constant alpha, and the fields
// callers may read back.
#include "kit_TestCanvas.h"
#include "kit_TestPictures.h"

#include "platform/kit/CBitmap.h"
#include "platform/kit/SharedRef.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Holds a freshly made bitmap (which starts with one reference).
SharedRef<CBitmap> adopt(CBitmap* bitmap) {
    // The creation reference is dropped after the holder has taken its own, so the count does not
    // reach zero in between. A null bitmap skips forget and comes back as an empty holder, which
    // lets the tests assert on a failed load.
    SharedRef<CBitmap> held(bitmap);
    if (bitmap) bitmap->forget();
    return held;
}

// The picture is two square frames stacked vertically, so a frame size of 8 gives a width of 8 and
// a height of 16.
TEST(KitBitmapDecoding, PngBytesGiveTheirSize) {
    const std::string png = twoFramePng(8);
    auto bitmap = adopt(CBitmap::fromEncodedBytes(png.data(), png.size()));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getWidth(), 8);
    EXPECT_EQ(bitmap->getHeight(), 16);
}

TEST(KitBitmapDecoding, UndecodableSourcesGiveNoBitmap) {
    const std::string png = twoFramePng(8);
    const std::string truncated = png.substr(0, png.size() / 2);
    const std::string garbage = "definitely not a picture";
    struct Case {
        const char* name;
        const void* data;
        std::size_t size;
    };
    // The first two rows break one condition at a time: a null pointer comes with a nonzero size,
    // and the zero size comes with a valid pointer. The last two pass a correct pointer and
    // length, so the decoder itself has to refuse the bytes.
    for (const Case& c : std::vector<Case>{{"null", nullptr, 10},
                                           {"empty", png.data(), 0},
                                           {"truncated", truncated.data(), truncated.size()},
                                           {"garbage", garbage.data(), garbage.size()}}) {
        EXPECT_EQ(CBitmap::fromEncodedBytes(c.data, c.size), nullptr) << c.name;
    }
    EXPECT_EQ(CBitmap::fromFile("/nonexistent/dir/picture.png"), nullptr);
    EXPECT_EQ(CBitmap::fromResource(-7), nullptr);
    EXPECT_EQ(CBitmap::fromResource(987654), nullptr);
    const std::uint32_t pixel = 0xFF000000;
    // The zero width comes with a valid pixel, and the null pixels come with a valid size, so
    // neither check can hide behind the other.
    EXPECT_EQ(CBitmap::fromPixels(0, 1, &pixel), nullptr);
    EXPECT_EQ(CBitmap::fromPixels(1, 1, nullptr), nullptr);
}

TEST(KitBitmapDecoding, FileIsReadLikeBytes) {
    const std::string png = twoFramePng(6);
    const auto path = std::filesystem::temp_directory_path() / "kit_bitmap_file_test.png";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before fromFile opens it. Binary mode keeps the PNG bytes from newline
    // translation.
    std::ofstream(path, std::ios::binary) << png;
    auto bitmap = adopt(CBitmap::fromFile(path.string()));
    // Removed before the assertion, because a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getWidth(), 6);
    EXPECT_EQ(bitmap->getHeight(), 12);
}

TEST(KitBitmapFields, StartAsLoadedPicturesDoAndKeepWhatIsSet) {
    const std::string png = twoFramePng(4);
    auto bitmap = adopt(CBitmap::fromEncodedBytes(png.data(), png.size()));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getTransparentColor(), (CColor{255, 255, 255, 0}));
    EXPECT_TRUE(bitmap->getNoAlpha());
    bitmap->setTransparentColor(CColor{1, 2, 3, 4});
    bitmap->setNoAlpha(false);
    EXPECT_EQ(bitmap->getTransparentColor(), (CColor{1, 2, 3, 4}));
    EXPECT_FALSE(bitmap->getNoAlpha());
}

// Source is the picture point that lands on the destination's left top corner; the part is copied
// without scaling. Expected points are canvas coordinates.
struct DrawCase {
    const char* name;
    CRect destination;
    CPoint source;
    std::uint8_t alpha;
    std::vector<std::pair<CPoint, CColor>> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DrawCase. Failures then show the case name.
void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }

const CColor W = kWhiteCColor;
// Red at alpha 128 over white: green and blue become 255 * (255 - 128) / 255 = 127, while red
// stays 255.
const CColor kPink{255, 127, 127, 255};

class KitBitmapDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(KitBitmapDrawing, DrawsThePartAsked) {
    const std::string png = twoFramePng(8);
    auto bitmap = adopt(CBitmap::fromEncodedBytes(png.data(), png.size()));
    ASSERT_TRUE(bitmap);
    TestCanvas canvas(40, 40);
    canvas.draw().drawBitmap(*bitmap, GetParam().destination, GetParam().source, GetParam().alpha);
    for (const auto& [point, color] : GetParam().expected) {
        EXPECT_EQ(canvas.pixel(int(point.x), int(point.y)), color) << point.x << "," << point.y;
    }
}

// In the taller-destination case, source row 4 puts picture rows 4 to 7 (red) on canvas rows 0 to
// 3 and rows 8 to 15 (green) on rows 4 to 11; row 12 is past the picture and stays white. With
// source (4, 12), a 4 x 4 corner remains, so (3, 3) is green and (4, 0) is white. The case names
// become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kit, KitBitmapDrawing,
    ::testing::Values(DrawCase{"FirstFrame",
                               CRect(10, 10, 18, 18),
                               CPoint(0, 0),
                               255,
                               {{CPoint(10, 10), kRed},
                                {CPoint(17, 17), kRed},
                                {CPoint(18, 17), W},
                                {CPoint(17, 18), W},
                                {CPoint(9, 10), W}}},
                      DrawCase{"SecondFrameBySourceOffset",
                               CRect(10, 10, 18, 18),
                               CPoint(0, 8),
                               255,
                               {{CPoint(10, 10), kGreen}, {CPoint(17, 17), kGreen}, {CPoint(10, 18), W}}},
                      DrawCase{"DestinationTallerThanAFrameShowsTheNext",
                               CRect(0, 0, 8, 16),
                               CPoint(0, 4),
                               255,
                               {{CPoint(0, 0), kRed},
                                {CPoint(0, 3), kRed},
                                {CPoint(0, 4), kGreen},
                                {CPoint(0, 11), kGreen},
                                {CPoint(0, 12), W}}},
                      DrawCase{"LeftAndTopTruncatedToWholePixels",
                               CRect(10.7, 10.9, 18.7, 18.9),
                               CPoint(0, 0),
                               255,
                               {{CPoint(10, 10), kRed}, {CPoint(17, 17), kRed}, {CPoint(18, 18), W}}},
                      DrawCase{"PartBeyondThePictureDrawsNothing",
                               CRect(0, 0, 20, 20),
                               CPoint(4, 12),
                               255,
                               {{CPoint(0, 0), kGreen}, {CPoint(3, 3), kGreen}, {CPoint(4, 0), W}, {CPoint(0, 4), W}}},
                      DrawCase{"ConstantAlphaBlends", CRect(0, 0, 8, 8), CPoint(0, 0), 128, {{CPoint(3, 3), kPink}}},
                      DrawCase{"ZeroAlphaDrawsNothing", CRect(0, 0, 8, 8), CPoint(0, 0), 0, {{CPoint(3, 3), W}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KitBitmapPixels, StraightAlphaPixelsBlendOverWhatIsThere) {
    // Words are 0xAARRGGBB, row by row, so index 1 is pixel (1, 0) and index 2 is (0, 1). The
    // colours are not premultiplied: 0x800000FF is full blue at alpha 128, which over white gives
    // red and green 127 and blue 255. The all-zero word leaves the white canvas as it was.
    const std::vector<std::uint32_t> pixels{0xFFFF0000, 0x800000FF, 0x00000000, 0xFF00FF00};
    auto bitmap = adopt(CBitmap::fromPixels(2, 2, pixels.data()));
    ASSERT_TRUE(bitmap);
    TestCanvas canvas(4, 4);
    canvas.draw().drawBitmap(*bitmap, CRect(0, 0, 2, 2), CPoint(), 255);
    EXPECT_EQ(canvas.pixel(0, 0), kRed);
    EXPECT_EQ(canvas.pixel(1, 0), (CColor{127, 127, 255, 255}));
    EXPECT_EQ(canvas.pixel(0, 1), W);
    EXPECT_EQ(canvas.pixel(1, 1), kGreen);
}

}  // namespace
