// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing primitives and the runtime's drawing state over them.
#include "editor/Paint.h"
#include "editor_TestInstance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Primitive = std::function<double(PaintSurface*)>;

// The call answers a double so that primitives returning a truth value and those returning a
// measure can share one table; false becomes 0.0.
struct NamedPrimitive {
    const char* name;
    Primitive call;
};

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. A new primitive must be added here to be covered by the test below.
const std::vector<NamedPrimitive>& EveryPrimitive() {
    static const std::vector<NamedPrimitive> primitives{
        {"PaintSetFontColor", [](PaintSurface* a) { return PaintSetFontColor(a, 1, 2, 3, 4); }},
        {"PaintSetFillColor", [](PaintSurface* a) { return PaintSetFillColor(a, 1, 2, 3, 4); }},
        {"PaintSetFrameColor", [](PaintSurface* a) { return PaintSetFrameColor(a, 1, 2, 3, 4); }},
        {"PaintSetMode", [](PaintSurface* a) { return PaintSetMode(a, 3); }},
        {"PaintRect", [](PaintSurface* a) { return PaintRect(a, 0, 0, 10, 10, 1); }},
        {"PaintEllipse", [](PaintSurface* a) { return PaintEllipse(a, 0, 0, 10, 10, 1); }},
        {"PaintArc", [](PaintSurface* a) { return PaintArc(a, 0, 0, 10, 10, 0, 90, 1); }},
        {"PaintMoveTo", [](PaintSurface* a) { return PaintMoveTo(a, 1, 1); }},
        {"PaintLineTo", [](PaintSurface* a) { return PaintLineTo(a, 5, 5); }},
        {"PaintPoint", [](PaintSurface* a) { return PaintPoint(a, 1, 1, 255, 0, 0, 255); }},
        {"PaintGetPoint",
         [](PaintSurface* a) {
             // Four sevens add up to 28, which the sum below checks after the refused call. Within
             // a pass the same primitive does write its outputs.
             std::int32_t r = 7, g = 7, b = 7, al = 7;
             const bool result = PaintGetPoint(a, 1, 1, r, g, b, al);
             EXPECT_EQ(r + g + b + al, 28) << "outputs must stay untouched";
             return result;
         }},
        {"PaintString", [](PaintSurface* a) { return PaintString(a, "x", 0, 0, 9, 9, 0, 0); }},
        {"PaintStringAligned", [](PaintSurface* a) { return PaintStringAligned(a, "x", 0, 0, 9, 9, 0, 1); }},
        {"PaintStringAt", [](PaintSurface* a) { return PaintStringAt(a, "x", 0, 9, 1); }},
        {"PaintStringWidth", [](PaintSurface* a) { return PaintStringWidth(a, "x"); }},
        {"PaintFontSize", [](PaintSurface* a) { return PaintFontSize(a); }},
        {"PaintSelectFont", [](PaintSurface* a) { return PaintSelectFont(a, "Arial", 12, 0); }},
    };
    return primitives;
}

TEST(PaintOutsideAPass, EveryPrimitiveAnswersZeroAndChangesNothing) {
    TestInstance instance;
    for (const NamedPrimitive& primitive : EveryPrimitive()) {
        // Two separate guards are tried: no surface at all, and then a surface to which no
        // DrawingPass has lent a context.
        EXPECT_EQ(primitive.call(nullptr), 0.0) << primitive.name << " without surface";
        EXPECT_EQ(primitive.call(instance.surface()), 0.0) << primitive.name << " without context";
    }
    // The list includes PaintSelectFont, which must not add a font description while there is no
    // context to select it into.
    EXPECT_TRUE(instance.surface()->FontCache.empty());
}

struct LoggedCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    std::function<void(PaintSurface*)> calls;
    std::vector<std::string> expected;
};

class PaintInAPass : public ::testing::TestWithParam<LoggedCase> {};

// Each case gets a new instance and context, so colours, font and line start are at their defaults
// unless the case sets them. That is where the opaque black 0,0,0,255 in many expected lines comes
// from.
TEST_P(PaintInAPass, ReachesTheContextAsExpected) {
    TestInstance instance;
    LoggingDrawContext context;
    {
        DrawingPass pass(instance.surface(), context);
        GetParam().calls(instance.surface());
    }
    EXPECT_EQ(context.calls, GetParam().expected);
}

// Rectangle corners given as 30,40 and 10,20 are sorted to 10,20,30,40. Arc angles are not: 350 to
// 10 stays as given. Colour components are cut to their low byte: 511 (0x1FF) gives 255, -256
// gives 0 and 0x1234 gives 0x34, which is 52.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PaintInAPass,
    ::testing::Values(
        LoggedCase{"RectCornersOrdered",
                   [](PaintSurface* a) { PaintRect(a, 30, 40, 10, 20, 1); },
                   {"rect 10,20,30,40 style 1"}},
        LoggedCase{"RectStyles",
                   [](PaintSurface* a) {
                       // Styles 0 and 2 are passed on; 3 and -1 are dropped without a call, so
                       // four calls leave two lines.
                       PaintRect(a, 0, 0, 5, 5, 0);
                       PaintRect(a, 0, 0, 5, 5, 2);
                       PaintRect(a, 0, 0, 5, 5, 3);
                       PaintRect(a, 0, 0, 5, 5, -1);
                   },
                   {"rect 0,0,5,5 style 0", "rect 0,0,5,5 style 2"}},
        LoggedCase{"Ellipse", [](PaintSurface* a) { PaintEllipse(a, 1, 2, 3, 4, 2); }, {"ellipse 1,2,3,4 style 2"}},
        LoggedCase{"ArcAnglesPassedOn",
                   [](PaintSurface* a) { PaintArc(a, 0, 0, 10, 10, 350, 10, 0); },
                   {"arc 0,0,10,10 350 to 10 style 0"}},
        LoggedCase{"ColourComponentsKeepTheirLowByte",
                   [](PaintSurface* a) { PaintSetFillColor(a, 511, -256, 0x1234, 255); },
                   {"fill 255,0,52,255"}},
        LoggedCase{"LineFromTheStartPoint",
                   [](PaintSurface* a) {
                       // PaintMoveTo draws nothing and only sets the start. Each PaintLineTo then
                       // moves the start to its own end, so the second line begins at 5,6.
                       PaintMoveTo(a, 1, 2);
                       PaintLineTo(a, 5, 6);
                       PaintLineTo(a, 7, 6);
                   },
                   {"line 1,2 5,6 in 0,0,0,255 width 1", "line 5,6 7,6 in 0,0,0,255 width 1"}},
        LoggedCase{"PointKeepsLineColourAndStart",
                   [](PaintSurface* a) {
                       // A point is drawn as a line one unit long, from 30,40 to 31,40, in its own
                       // colour. The frame colour and the start set here must survive it, so the
                       // last line is blue and starts at 1,2.
                       PaintSetFrameColor(a, 0, 0, 255, 255);
                       PaintMoveTo(a, 1, 2);
                       PaintPoint(a, 30, 40, 255, 0, 0, 255);
                       PaintLineTo(a, 5, 2);
                   },
                   {"line 30,40 31,40 in 255,0,0,255 width 1", "line 1,2 5,2 in 0,0,255,255 width 1"}},
        LoggedCase{"StringAlignments",
                   [](PaintSurface* a) {
                       // The last argument is the alignment: 0 and 2 are kept, and the unknown 7
                       // becomes 1. The argument before it makes no difference here, as the text
                       // is smooth with 1 and with 0.
                       PaintString(a, "l", 0, 0, 50, 20, 1, 0);
                       PaintString(a, "r", 0, 0, 50, 20, 0, 2);
                       PaintString(a, "c", 0, 0, 50, 20, 0, 7);
                   },
                   {"string 0,0,50,20 'l' align 0 smooth in 0,0,0,255 font none 0",
                    "string 0,0,50,20 'r' align 2 smooth in 0,0,0,255 font none 0",
                    "string 0,0,50,20 'c' align 1 smooth in 0,0,0,255 font none 0"}},
        LoggedCase{"StringAlignedTakesTheAntialiasFlag",
                   [](PaintSurface* a) {
                       // Here the alignment comes first and the antialias flag last, the reverse
                       // of what the final two arguments of PaintString suggest. Flag 0 gives
                       // sharp text, 1 smooth.
                       PaintSetFontColor(a, 9, 8, 7, 255);
                       PaintStringAligned(a, "s", 1, 2, 3, 4, 0, 0);
                       PaintStringAligned(a, "s", 1, 2, 3, 4, 2, 1);
                   },
                   {"string 1,2,3,4 's' align 0 sharp in 9,8,7,255 font none 0",
                    "string 1,2,3,4 's' align 2 smooth in 9,8,7,255 font none 0"}},
        LoggedCase{"StringAtStandsOnItsBaseLine",
                   [](PaintSurface* a) {
                       // The y of 20 is the base line, not the top: the box runs from 8.5 to 21
                       // around it. Its width is the measured text, two characters of 7, so it
                       // ends at 5 + 14 = 19. With no font selected there is nothing to measure,
                       // and the next case expects no call.
                       PaintSelectFont(a, "Arial", 10, 0);
                       PaintStringAt(a, "hi", 5, 20, 1);
                   },
                   {"string 5,8.5,19,21 'hi' align 0 smooth in 0,0,0,255 font Arial 10"}},
        LoggedCase{"StringAtWithoutAFontDrawsNothing", [](PaintSurface* a) { PaintStringAt(a, "hi", 5, 20, 1); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaintInAPassState, ModeThreeAloneAntialiases) {
    // Mode 3 stands first so that the 0 after it has to switch antialiasing off again. Each other
    // value also answers true and counts as aliasing, -3 included.
    const std::vector<std::pair<std::int32_t, CDrawMode>> table{
        {3, kAntiAliasing}, {0, kAliasing}, {1, kAliasing}, {4, kAliasing}, {-3, kAliasing}};
    TestInstance instance;
    LoggingDrawContext context;
    DrawingPass pass(instance.surface(), context);
    for (const auto& [mode, expected] : table) {
        EXPECT_TRUE(PaintSetMode(instance.surface(), mode));
        EXPECT_EQ(context.getDrawMode(), expected) << "mode " << mode;
    }
}

TEST(PaintInAPassState, GetPointReadsOpaqueBlackAnywhere) {
    TestInstance instance;
    LoggingDrawContext context;
    DrawingPass pass(instance.surface(), context);
    // The first and last pixel of a 704 by 272 panel, then a place far outside it. The answer does
    // not depend on the position, and outputs starting at 1 show that all four are written.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {703, 271}, {-5, 1e6}}) {
        std::int32_t r = 1, g = 1, b = 1, a = 1;
        EXPECT_TRUE(PaintGetPoint(instance.surface(), x, y, r, g, b, a));
        EXPECT_EQ((std::vector<std::int32_t>{r, g, b, a}), (std::vector<std::int32_t>{0, 0, 0, 255}));
    }
}

TEST(PaintFonts, FamiliesAreCachedOnceWhateverTheirCase) {
    TestInstance instance;
    LoggingDrawContext context;
    DrawingPass pass(instance.surface(), context);
    // A reference to the surface's own cache, so the sizes checked below follow each selection.
    std::vector<CFontDesc*>& cache = instance.surface()->FontCache;

    EXPECT_EQ(PaintStringWidth(instance.surface(), "abc"), -1.0) << "no font selected yet";
    ASSERT_TRUE(PaintSelectFont(instance.surface(), "Arial", 13, 0));
    CFontDesc* arial = context.getFont();
    ASSERT_NE(arial, nullptr);
    // Another case, size and style of the same family: the cached entry is found again and only
    // the context's selection changes.
    ASSERT_TRUE(PaintSelectFont(instance.surface(), "arial", 11, kBoldFace));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(context.getFont(), arial);
    // Size and style belong to the selection, not to the cached description.
    EXPECT_EQ(context.getFontSize(), 11.0);
    EXPECT_EQ(context.getFontStyle(), kBoldFace);
    // Still 0 after being selected at 13 and 11. The description is shared by selections of this
    // family, so a size written into it would leak from one to another.
    EXPECT_EQ(arial->getSize(), 0);
    EXPECT_EQ(PaintFontSize(instance.surface()), 11);
    // The logging context measures 7 per character whatever the size: three characters give 21.
    EXPECT_EQ(PaintStringWidth(instance.surface(), "abc"), 21.0);

    ASSERT_TRUE(PaintSelectFont(instance.surface(), "Courier New", 9, 0));
    // Arial is no longer the latest entry, so this shows that the whole cache is searched. Entries
    // stay in the order of their first selection, which leaves Courier New at index 1.
    ASSERT_TRUE(PaintSelectFont(instance.surface(), "ARIAL", 9, 0));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(context.getFont(), arial);
    EXPECT_EQ(cache[1]->getName(), "Courier New");
}

struct FontSlotCase {
    double height;
    double textHeight;
    double selectedSize;
};

TEST(FontSlots, HeightGivesTextHeightAndTruncatedSize) {
    // The selected size is height * 0.85 with the fraction cut off: 13 gives 11.05 and then 11, 16
    // gives 13.6 and then 13, and 1 gives 0.85 and then 0. The text height for 13 comes back one
    // floating-point step low and is compared exactly, so reordering the arithmetic in SetFontSlot
    // can fail this test.
    const std::vector<FontSlotCase> table{
        {13.0, 12.999999999999998, 11.0},
        {16.0, 16.0, 13.0},
        {1.0, 1.0, 0.0},
    };
    TestInstance instance;
    // SetFontSlot is given the family as a string number, so the string has to be registered
    // first.
    instance.runtime->RegisterString(10001, "Arial");
    LoggingDrawContext context;
    DrawingPass pass(instance.surface(), context);
    for (const FontSlotCase& c : table) {
        instance.runtime->SetFontSlot(1, 10001, c.height);
        EXPECT_EQ(instance.runtime->TextHeight, c.textHeight) << "height " << c.height;
        EXPECT_EQ(context.getFontSize(), c.selectedSize) << "height " << c.height;
        ASSERT_NE(context.getFont(), nullptr);
        EXPECT_EQ(context.getFont()->getName(), "Arial");
        const FontSlot& slot = instance.runtime->FontSlots.at(1);
        EXPECT_EQ(slot.family, "Arial");
        // The slot keeps the fraction that the context's size loses: 13.6 here for a height of 16,
        // against 13 selected.
        EXPECT_EQ(slot.size, c.height * 0.85);
        EXPECT_EQ(slot.flags, 0);
    }
}

TEST(FontSlots, OutsideAPassTheSlotIsStillFilled) {
    TestInstance instance;
    instance.runtime->RegisterString(10000, "Courier New");
    // With no context the font cannot be selected, so nothing enters the cache, but the slot and
    // the text height are set just as they are within a pass.
    instance.runtime->SetFontSlot(0, 10000, 13.0);
    EXPECT_EQ(instance.runtime->TextHeight, 12.999999999999998);
    EXPECT_EQ(instance.runtime->FontSlots.at(0).family, "Courier New");
    EXPECT_TRUE(instance.surface()->FontCache.empty());
}

TEST(ColourFractions, BecomeClampedBytes) {
    // The fraction is multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and then 127.
    // Results outside the byte range are clamped, so -0.2 gives 0 and 1.5 gives 255.
    const std::vector<std::pair<double, std::int32_t>> table{{1.0, 255}, {0.5, 127}, {-0.2, 0},
                                                             {1.5, 255}, {0.0, 0},   {0.2, 51}};
    for (const auto& [fraction, expected] : table) {
        EXPECT_EQ(CTavrinGraphics::ToColorByte(fraction), expected) << "fraction " << fraction;
    }
}

// The two moves are relative to the pen position 5,256 that the test sets before drawing.
struct TextLinesCase {
    const char* text;
    std::vector<std::string> lines;
    double penXMove;
    double penYMove;
};

class TextLines : public ::testing::TestWithParam<TextLinesCase> {};

TEST_P(TextLines, DrawLineByLineAndMoveThePen) {
    const TextLinesCase& c = GetParam();
    TestInstance instance;
    instance.runtime->RegisterString(10001, "Arial");
    LoggingDrawContext context;
    DrawingPass pass(instance.surface(), context);
    // Height 16 selects font size 13 and sets a text height of 16, which is the step from one line
    // to the next.
    instance.runtime->SetFontSlot(1, 10001, 16.0);
    instance.runtime->PenX = 5.0;
    instance.runtime->PenY = 256.0;

    instance.runtime->DrawTextLines(c.text);

    EXPECT_EQ(context.calls, c.lines);
    // The pen ends to the right of the last line only, not of the widest: after "ab\ncde" it has
    // moved by 3 * 7 = 21. Vertically it stays at the top of that last line, 16 further down for
    // each line break.
    EXPECT_EQ(instance.runtime->PenX, 5.0 + c.penXMove);
    EXPECT_EQ(instance.runtime->PenY, 256.0 + c.penYMove);
}

// Each line starts again at x 5 and gets a box 18 high, slightly more than the step of 16, so
// neighbouring boxes overlap by 2. A trailing line break still draws an empty line of no width,
// from 5 to 5, and leaves the pen at its start.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextLines,
    ::testing::Values(
        TextLinesCase{"abcd", {"string 5,256,33,274 'abcd' align 0 smooth in 0,0,0,255 font Arial 13"}, 28.0, 0.0},
        TextLinesCase{"ab\ncde",
                      {"string 5,256,19,274 'ab' align 0 smooth in 0,0,0,255 font Arial 13",
                       "string 5,272,26,290 'cde' align 0 smooth in 0,0,0,255 font Arial 13"},
                      21.0,
                      16.0},
        TextLinesCase{"ab\n",
                      {"string 5,256,19,274 'ab' align 0 smooth in 0,0,0,255 font Arial 13",
                       "string 5,272,5,290 '' align 0 smooth in 0,0,0,255 font Arial 13"},
                      0.0,
                      16.0}));

// Without a font the measured width is -1. Added as it is, it would take the pen from 5 to 4, so a
// negative width must not be applied.
TEST(TextLinesWithoutAFont, ThePenNeverMovesBackwards) {
    TestInstance instance;
    LoggingDrawContext context;
    DrawingPass pass(instance.surface(), context);
    instance.runtime->PenX = 5.0;
    instance.runtime->DrawTextLines("abc");
    EXPECT_EQ(instance.runtime->PenX, 5.0);
}

}  // namespace
