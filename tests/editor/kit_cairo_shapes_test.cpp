// SPDX-License-Identifier: GPL-3.0-or-later
// Shapes and lines of the cairo draw context, checked pixel by pixel.
#include "kit_TestCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Draws shapes, lines and arcs on small white canvases and compares chosen pixels with the colours
// they should have. A table pairs a drawing function with pixels inside, on the edge of and just
// outside its shape, and a parameterized test runs each entry on a canvas of its own, so colours,
// offsets and line widths do not carry over. Separate tests cover antialiasing, translucent fills
// and the arithmetic of arc sweeps.
struct PixelExpectation {
    int x;
    int y;
    CColor color;
};

struct ShapeCase {
    std::string name;
    std::function<void(CDrawContext&)> draw;
    std::vector<PixelExpectation> expected;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

// Fill and frame get different colours, so a pixel tells which of the two painted it.
void useColours(CDrawContext& c) {
    c.setFillColor(kRed);
    c.setFrameColor(kBlue);
}

const CColor W = kWhiteCColor;

std::vector<ShapeCase> shapeCases() {
    return {
        {"FilledRectCoversLeftTopUpToRightBottom",
         [](CDrawContext& c) {
             useColours(c);
             // Right and bottom are exclusive: 10 to 20 covers pixels 10 to 19.
             c.drawRect(CRect(10, 10, 20, 20), kDrawFilled);
         },
         {{10, 10, kRed}, {19, 19, kRed}, {20, 20, W}, {9, 10, W}, {10, 9, W}}},
        {"CornersAreOrderedFirst",
         [](CDrawContext& c) {
             useColours(c);
             c.drawRect(CRect(20, 20, 10, 10), kDrawFilled);
         },
         {{10, 10, kRed}, {19, 19, kRed}, {20, 20, W}}},
        {"OutlineIsWidthMinusOneByHeightMinusOne",
         [](CDrawContext& c) {
             useColours(c);
             // The outline runs through pixels 10 and 19, the outermost ones a fill of the same
             // rectangle covers, and leaves 20 alone.
             c.drawRect(CRect(10, 10, 20, 20), kDrawStroked);
         },
         {{10, 10, kBlue}, {19, 15, kBlue}, {15, 19, kBlue}, {15, 15, W}, {20, 15, W}, {15, 20, W}}},
        {"FilledAndStrokedRect",
         [](CDrawContext& c) {
             useColours(c);
             // The fill alone would cover (19, 19) too, so blue there shows that the frame ends up
             // on top.
             c.drawRect(CRect(10, 10, 20, 20), kDrawFilledAndStroked);
         },
         {{10, 15, kBlue}, {15, 15, kRed}, {19, 19, kBlue}}},
        {"OffsetMovesEverything",
         [](CDrawContext& c) {
             useColours(c);
             c.setOffset(CPoint(5, 5));
             c.drawRect(CRect(0, 0, 5, 5), kDrawFilled);
         },
         {{5, 5, kRed}, {9, 9, kRed}, {4, 4, W}, {10, 10, W}}},
        {"FilledEllipseFillsCentreNotCorners",
         [](CDrawContext& c) {
             useColours(c);
             // Pixel (29, 19) stays white although a filled rectangle of this size would reach it:
             // the ellipse stops one pixel short on the right.
             c.drawEllipse(CRect(10, 10, 30, 30), kDrawFilled);
         },
         {{19, 19, kRed}, {10, 19, kRed}, {10, 10, W}, {28, 28, W}, {29, 19, W}}},
        {"StrokedEllipseLeavesCentre",
         [](CDrawContext& c) {
             useColours(c);
             c.drawEllipse(CRect(10, 10, 30, 30), kDrawStroked);
         },
         {{19, 19, W}, {10, 19, kBlue}, {19, 10, kBlue}}},
        {"PieFromThreeToSixOClock",
         [](CDrawContext& c) {
             useColours(c);
             // Angles are degrees from three o'clock, growing clockwise because y points down.
             // From 0 to 90 is thus the lower right quarter around (30, 30), and the other three
             // probes sit in the other quarters.
             c.drawArc(CRect(10, 10, 50, 50), 0, 90, kDrawFilled);
         },
         {{38, 38, kRed}, {20, 20, W}, {38, 20, W}, {20, 38, W}}},
        {"StartAfterEndWrapsClockwise",
         [](CDrawContext& c) {
             useColours(c);
             // From 270 to 0 sweeps 90 degrees through the upper right quarter, not 270 degrees
             // back the other way.
             c.drawArc(CRect(10, 10, 50, 50), 270, 0, kDrawFilled);
         },
         {{38, 20, kRed}, {38, 38, W}, {20, 20, W}}},
        {"StrokedArcLeavesItsPieEmpty",
         [](CDrawContext& c) {
             useColours(c);
             // The arc touches pixel 50 at both of its ends, unlike a rectangle outline, which
             // stops one short of right and bottom.
             c.drawArc(CRect(10, 10, 50, 50), 0, 90, kDrawStroked);
         },
         {{38, 38, W}, {30, 50, kBlue}, {50, 30, kBlue}}},
        {"LineFromPenPosition",
         [](CDrawContext& c) {
             useColours(c);
             c.moveTo(CPoint(5, 30));
             // The end point is exclusive: pixel 39 is the last candidate and 40 stays white.
             c.lineTo(CPoint(40, 30));
         },
         {{5, 30, kBlue}, {20, 30, kBlue}, {20, 29, W}, {20, 31, W}, {40, 30, W}}},
        {"OnePixelLineColoursOnePixel",
         [](CDrawContext& c) {
             c.setFrameColor(kGreen);
             c.moveTo(CPoint(7, 7));
             c.lineTo(CPoint(8, 7));
         },
         {{7, 7, kGreen}, {8, 7, W}, {6, 7, W}, {7, 6, W}, {7, 8, W}}},
        {"LinesChainFromTheLastEnd",
         [](CDrawContext& c) {
             useColours(c);
             c.moveTo(CPoint(5, 5));
             c.lineTo(CPoint(5, 40));
             // Starts at (5, 40), where the previous lineTo left the pen. A closing line back to
             // (5, 5) would cross (20, 20), so white there shows the path stays open.
             c.lineTo(CPoint(40, 40));
         },
         {{5, 20, kBlue}, {20, 40, kBlue}, {20, 20, W}}},
        {"WiderLine",
         [](CDrawContext& c) {
             useColours(c);
             // A width of 3 is centred on the line's row: 29, 30 and 31 for a line at 30.
             c.setLineWidth(3);
             c.moveTo(CPoint(5, 30));
             c.lineTo(CPoint(40, 30));
         },
         {{20, 29, kBlue}, {20, 30, kBlue}, {20, 31, kBlue}, {20, 28, W}, {20, 32, W}}},
    };
}

class CairoShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CairoShapes, PixelsAreWhereTheShapeSaysAndNowhereElse) {
    TestCanvas canvas(64, 64);
    GetParam().draw(canvas.draw());
    for (const PixelExpectation& e : GetParam().expected) {
        EXPECT_EQ(canvas.pixel(e.x, e.y), e.color) << "at " << e.x << "," << e.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, CairoShapes, ::testing::ValuesIn(shapeCases()),
                         [](const auto& info) { return info.param.name; });

// Antialiasing shows as in-between colours on the edge of a red ellipse.
int blendedPixels(CDrawMode mode) {
    TestCanvas canvas(64, 64);
    canvas.draw().setDrawMode(mode);
    canvas.draw().setFillColor(kRed);
    // The curved edge matters: a rectangle on whole pixels would have no partly covered pixels to
    // blend in either mode.
    canvas.draw().drawEllipse(CRect(5, 5, 60, 50), kDrawFilled);
    int blended = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const CColor p = canvas.pixel(x, y);
            blended += (p != kRed && p != kWhiteCColor) ? 1 : 0;
        }
    return blended;
}

TEST(KitCairoDrawMode, AntialiasingBlendsEdgesAndAliasingDoesNot) {
    EXPECT_EQ(blendedPixels(kAliasing), 0);
    EXPECT_GT(blendedPixels(kAntiAliasing), 0);
}

// Black at alpha 128 over white leaves 255 * 127 / 255 = 127, with a tolerance of one for
// rounding. The result is opaque because the canvas beneath already was.
TEST(KitCairoDrawMode, TranslucentFillBlendsWithWhatIsThere) {
    TestCanvas canvas(16, 16);
    canvas.draw().setFillColor(CColor{0, 0, 0, 128});
    canvas.draw().drawRect(CRect(0, 0, 8, 8), kDrawFilled);
    const CColor p = canvas.pixel(4, 4);
    EXPECT_NEAR(p.red, 127, 1);
    EXPECT_EQ(p.alpha, 255);
}

TEST(KitArcSweep, GoesClockwiseFromStartToEnd) {
    struct Case {
        float start, end, sweep;
    };
    // A negative difference gains a full turn: 0 - 270 = -270 becomes 90. Equal angles give 0, yet
    // 0 to 360 stays a full 360, so the sweep must not simply be reduced modulo 360. Whole degrees
    // are exact in float, which permits the equality check.
    for (const Case& c :
         std::vector<Case>{{0, 90, 90}, {90, 0, 270}, {270, 0, 90}, {10, 10, 0}, {0, 360, 360}, {-90, 90, 180}}) {
        EXPECT_EQ(CDrawContext::arcSweep(c.start, c.end), c.sweep) << c.start << " to " << c.end;
    }
}

}  // namespace
