// SPDX-License-Identifier: GPL-3.0-or-later
// Text of the cairo draw context: font matching, measuring and placement.
#include "kit_TestCanvas.h"

#include "platform/kit/CFontDesc.h"
#include "platform/kit/SharedRef.h"
#include "platform/kit/posix/CairoFontFaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how fonts are matched, measured and drawn, judging drawings by where ink lands and not by
// glyph shapes, so most bounds are deliberately loose. The fixture provides a 200 x 60 canvas with
// a 16-unit Arial already set; tests that need a blank canvas create one and must set the font on
// it again. Fonts are reference counted, and the helper drops the creation reference once its
// holder has one of its own.
SharedRef<CFontDesc> makeFont(const char* family) {
    CFontDesc* font = new CFontDesc(family);
    SharedRef<CFontDesc> held(font);
    font->forget();
    return held;
}

// Liberation fonts share the widths of the families they replace, so text laid out for the
// originals still fits. The test passes only where the matcher can find them. The lower-case entry
// shows that case does not matter.
TEST(KitFontMatching, FamiliesResolveToTheirMetricTwins) {
    struct Case {
        const char* requested;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{{"Arial", "Liberation Sans"},
                                           {"arial", "Liberation Sans"},
                                           {"Courier New", "Liberation Mono"},
                                           {"Times New Roman", "Liberation Serif"}}) {
        EXPECT_EQ(MatchedFontFamily(c.requested, 0), c.expected) << c.requested;
    }
}

// An unknown name falls back to some drawable font, unlike a null font or a tiny size, which
// measure -1.
TEST(KitFontMatching, UnknownFamilyStillDraws) {
    TestCanvas canvas(120, 40);
    auto font = makeFont("NoSuchFamilyAnywhere");
    canvas.draw().setFont(font.get(), 16, 0);
    EXPECT_GT(canvas.draw().getStringWidth("Hello"), 0.0);
    canvas.draw().drawString("Hello", CRect(0, 0, 120, 40), kLeftText, true);
    EXPECT_GT(canvas.inkedPixels(0, 0, 120, 40), 0);
}

class KitCairoText : public ::testing::Test {
protected:
    KitCairoText() : canvas(200, 60), arial(makeFont("Arial")) { canvas.draw().setFont(arial.get(), 16, 0); }
    TestCanvas canvas;
    SharedRef<CFontDesc> arial;
};

TEST_F(KitCairoText, WidthGrowsWithTheText) {
    const std::vector<std::string> texts{"", "i", "ii", "Hello", "Hello world", "Hello world!!"};
    // Starts below zero so that the empty string's width of 0 passes the strict comparison, while
    // the error result of -1 would fail it.
    double previous = -1.0;
    for (const std::string& text : texts) {
        const double width = canvas.draw().getStringWidth(text);
        EXPECT_GT(width, previous) << '"' << text << '"';
        previous = width;
    }
    EXPECT_EQ(canvas.draw().getStringWidth(""), 0.0);
}

TEST_F(KitCairoText, WidthAndLineHeightGrowWithSize) {
    const double smallWidth = canvas.draw().getStringWidth("Hello");
    const double smallHeight = canvas.draw().getFontLineHeight();
    canvas.draw().setFont(arial.get(), 32, 0);
    // Doubling the size should about double the measures; 1.8 leaves room for rounding and
    // hinting.
    EXPECT_GT(canvas.draw().getStringWidth("Hello"), smallWidth * 1.8);
    EXPECT_GT(canvas.draw().getFontLineHeight(), smallHeight * 1.8);
    EXPECT_GT(smallHeight, 16.0 * 0.9);
}

TEST_F(KitCairoText, NoUsableFontMeasuresMinusOneAndDrawsNothing) {
    struct Case {
        CFontDesc* font;
        double size;
    };
    // A size of 0.5 is refused although it is positive. The result of -1 stays distinct from the 0
    // measured for an empty string.
    for (const Case& c : std::vector<Case>{{nullptr, 16}, {arial.get(), 0}, {arial.get(), 0.5}}) {
        TestCanvas empty(200, 60);
        empty.draw().setFont(c.font, c.size, 0);
        EXPECT_EQ(empty.draw().getStringWidth("Hello"), -1.0);
        EXPECT_EQ(empty.draw().getFontLineHeight(), -1.0);
        empty.draw().drawString("Hello", CRect(0, 0, 200, 60), kLeftText, true);
        EXPECT_EQ(empty.inkedPixels(0, 0, 200, 60), 0);
    }
}

// Where the ink of a string lands: first and last inked column.
struct InkSpan {
    // Both stay -1 when there is no ink; otherwise both are set and last is inclusive.
    int first = -1;
    int last = -1;
};

InkSpan inkColumns(TestCanvas& canvas) {
    InkSpan span;
    for (int x = 0; x < canvas.width(); ++x) {
        // Probes a strip one column wide over the full height. Blank columns between letters are
        // skipped without ending the span.
        if (canvas.inkedPixels(x, 0, x + 1, canvas.height()) == 0) continue;
        if (span.first < 0) span.first = x;
        span.last = x;
    }
    return span;
}

TEST_F(KitCairoText, StringStaysInsideItsRectangleAsAligned) {
    const CRect box(20, 10, 180, 50);
    struct Case {
        CHoriTxtAlign align;
        int firstAtLeast, firstAtMost, lastAtLeast, lastAtMost;
    };
    // The box spans columns 20 to 179 with its middle at 100. Left-aligned ink must begin within
    // 20 to 24, right-aligned ink must end within 175 to 179, and centred ink must begin at or
    // before 100 and end at or after it.
    for (const Case& c : std::vector<Case>{
             {kLeftText, 20, 24, 20, 100}, {kRightText, 100, 180, 175, 179}, {kCenterText, 60, 100, 100, 140}}) {
        // A new canvas for each alignment, since ink left from the previous one would widen the
        // span.
        TestCanvas target(200, 60);
        target.draw().setFont(arial.get(), 16, 0);
        target.draw().setFontColor(kBlackCColor);
        target.draw().drawString("Hello", box, c.align, true);
        const InkSpan span = inkColumns(target);
        EXPECT_GE(span.first, c.firstAtLeast) << c.align;
        EXPECT_LE(span.first, c.firstAtMost) << c.align;
        EXPECT_GE(span.last, c.lastAtLeast) << c.align;
        EXPECT_LE(span.last, c.lastAtMost) << c.align;
        EXPECT_EQ(target.inkedPixels(0, 0, 200, 10) + target.inkedPixels(0, 50, 200, 60), 0)
            << "ink above or below the rectangle";
    }
}

TEST_F(KitCairoText, CentredVertically) {
    canvas.draw().drawString("H", CRect(0, 0, 200, 60), kLeftText, false);
    int top = -1, bottom = -1;
    for (int y = 0; y < 60; ++y) {
        if (canvas.inkedPixels(0, y, 200, y + 1) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    // Without ink both rows would still be -1 and their midpoint meaningless.
    ASSERT_GE(top, 0);
    EXPECT_NEAR((top + bottom) / 2.0, 30.0, 4.0);
}

TEST_F(KitCairoText, ClippedToTheRectangle) {
    canvas.draw().drawString("Hello world, a long line", CRect(10, 10, 40, 50), kLeftText, true);
    EXPECT_GT(canvas.inkedPixels(10, 10, 40, 50), 0);
    EXPECT_EQ(canvas.inkedPixels(40, 0, 200, 60), 0);
}

TEST_F(KitCairoText, FontColourAndAntialiasingApply) {
    canvas.draw().setFontColor(kRed);
    canvas.draw().drawString("Hello", CRect(0, 0, 200, 60), kLeftText, false);
    // Guards against an empty pass: a canvas with no text at all would satisfy the red-or-white
    // check.
    bool sawRed = false;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const CColor p = canvas.pixel(x, y);
            EXPECT_TRUE(p == kRed || p == kWhiteCColor) << "aliased text has no blended pixels";
            sawRed = sawRed || p == kRed;
        }
    EXPECT_TRUE(sawRed);
}

TEST_F(KitCairoText, MalformedUtf8DrawsAndLeavesTheContextWorking) {
    // In order: bytes that never occur in UTF-8, a lead byte without its continuation, an encoded
    // surrogate, and an overlong slash.
    const std::vector<std::string> texts{"\xff\xfe", "abc\xc3", "\xed\xa0\x80", "\xc0\xaf"};
    for (const std::string& text : texts) {
        EXPECT_GT(canvas.draw().getStringWidth(text), 0.0);
        canvas.draw().drawString(text, CRect(0, 0, 200, 30), kLeftText, true);
    }
    // A cairo context that meets an invalid string enters an error state and ignores later
    // drawing. The rectangle lies below the text area, so its red pixel proves that the context
    // still draws.
    canvas.draw().setFillColor(kRed);
    canvas.draw().drawRect(CRect(0, 40, 10, 50), kDrawFilled);
    EXPECT_EQ(canvas.pixel(5, 45), kRed);
}

}  // namespace
