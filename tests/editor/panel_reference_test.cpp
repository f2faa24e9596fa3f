// The default panel as the offscreen frame shows it, against the committed
// reference picture (made by grombler-snapshot with no settings). Font
// rasterisation may shift a few text pixels between machines, so a pixel
// counts as different when one of its channels differs by more than 8, and at
// most 0.5% of the pixels may differ.
#include "panel_TestPanel.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr int ChannelTolerance = 8;
constexpr double DifferentShareAllowed = 0.005;

int ChannelDifference(std::uint32_t expected, const CColor& actual) {
    const int channels[][2] = {{int((expected >> 16) & 0xff), actual.red},
                               {int((expected >> 8) & 0xff), actual.green},
                               {int(expected & 0xff), actual.blue},
                               {int(expected >> 24), actual.alpha}};
    int largest = 0;
    for (const auto& pair : channels) largest = std::max(largest, std::abs(pair[0] - pair[1]));
    return largest;
}

TEST_F(PanelTest, DefaultPanelMatchesTheReferencePicture) {
    cairo_surface_t* reference = cairo_image_surface_create_from_png(PANEL_REFERENCE_PNG);
    ASSERT_EQ(cairo_surface_status(reference), CAIRO_STATUS_SUCCESS) << PANEL_REFERENCE_PNG;
    const int width = cairo_image_surface_get_width(reference);
    const int height = cairo_image_surface_get_height(reference);
    ASSERT_EQ(width, 704);
    ASSERT_EQ(height, 272);

    // The reference is opaque, so its stored pixels need no unpremultiplying.
    const unsigned char* data = cairo_image_surface_get_data(reference);
    const int stride = cairo_image_surface_get_stride(reference);
    int different = 0;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            CColor shown;
            ASSERT_TRUE(PanelPixel(x, y, shown));
            if (ChannelDifference(row[x], shown) > ChannelTolerance) ++different;
        }
    }
    cairo_surface_destroy(reference);

    const int allowed = static_cast<int>(DifferentShareAllowed * width * height);
    if (different > allowed) {
        const std::string actual = ::testing::TempDir() + "panel-default-actual.png";
        frame().writePng(actual);
        ADD_FAILURE() << different << " pixels differ (at most " << allowed << " may); the panel as drawn: " << actual;
    }
}

}  // namespace
