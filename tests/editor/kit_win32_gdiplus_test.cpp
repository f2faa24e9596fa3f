// SPDX-License-Identifier: GPL-3.0-or-later
// The GDI+ draw context on a white bitmap: text in a family the system lacks
// still shows, and drawing calls with coordinates, sizes or font heights no
// view has (an extreme or restored value reaching a primitive) return at
// once without drawing garbage. Wine's GDI+ has spun for good and overflowed
// the stack on such values: a hang fails through the test's time limit, and
// a process that ends before GoogleTest's summary fails on Windows builds
// even where Wine ends it with status 0.
#include "platform/kit/CFontDesc.h"
#include "platform/kit/SharedRef.h"
#include "platform/kit/win32/CGdiplusDrawContext.h"
#include "platform/kit/win32/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 40;
constexpr gdip::ARGB kOpaqueWhite = 0xFFFFFFFF;

class GdiplusCanvasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        session = GdiplusSession::acquire();
        ASSERT_NE(session, nullptr);
        ASSERT_EQ(gdip::GdipCreateBitmapFromScan0(kWidth, kHeight, 0, PixelFormat32bppARGB, nullptr, &bitmap),
                  gdip::Ok);
        ASSERT_EQ(gdip::GdipGetImageGraphicsContext(bitmap, &graphics), gdip::Ok);
        gdip::GdipGraphicsClear(graphics, kOpaqueWhite);
        context = std::make_unique<CGdiplusDrawContext>(graphics);
    }
    void TearDown() override {
        context.reset();
        if (graphics) gdip::GdipDeleteGraphics(graphics);
        if (bitmap) gdip::GdipDisposeImage(bitmap);
    }

    // Pixels that are no longer white.
    int inkedPixels() {
        gdip::GdipFlush(graphics, gdip::FlushIntentionSync);
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                gdip::ARGB pixel = 0;
                gdip::GdipBitmapGetPixel(bitmap, x, y, &pixel);
                count += pixel != kOpaqueWhite ? 1 : 0;
            }
        }
        return count;
    }

    void selectFont(const std::string& family, double size) {
        // A description is born holding one reference, which the fixture takes over.
        auto* made = new CFontDesc(family);
        font = SharedRef<CFontDesc>(made);
        made->forget();
        context->setFont(font.get(), size, 0);
    }

    std::shared_ptr<GdiplusSession> session;
    gdip::GpBitmap* bitmap = nullptr;
    gdip::GpGraphics* graphics = nullptr;
    std::unique_ptr<CGdiplusDrawContext> context;
    SharedRef<CFontDesc> font;
};

bool FamilyResolves(const wchar_t* name) {
    gdip::GpFontFamily* family = nullptr;
    if (gdip::GdipCreateFontFamilyFromName(name, nullptr, &family) != gdip::Ok || !family) return false;
    gdip::GdipDeleteFontFamily(family);
    return true;
}

// Families the test machines lack: the text falls back to one they have.
TEST_F(GdiplusCanvasFixture, TextInAMissingFamilyStillShows) {
    // The Windows run repeats this in a Wine prefix with the fonts a fresh
    // prefix has and says so; Arial must really be missing there, or that run
    // would check only what this one does.
    if (std::getenv("GROMBLER_STOCK_FONTS")) {
        ASSERT_FALSE(FamilyResolves(L"Arial")) << "this prefix has Arial";
    }
    for (const std::string family : {"Grombler Missing Family", "", "Arial"}) {
        SCOPED_TRACE("family '" + family + "'");
        gdip::GdipGraphicsClear(graphics, kOpaqueWhite);
        selectFont(family, 13);
        EXPECT_GT(context->getStringWidth("Quorin mod V1.0 "), 0.0);
        EXPECT_GT(context->getFontLineHeight(), 0.0);
        context->drawString("Quorin mod V1.0 ", CRect(5, 5, 150, 30), kLeftText, true);
        EXPECT_GT(inkedPixels(), 20);
    }
}

struct HostileCall {
    const char* name;
    std::function<void(CDrawContext&)> call;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kHuge = 1.0e30;

TEST_F(GdiplusCanvasFixture, PrimitivesWithValuesNoViewHasReturnAtOnce) {
    const std::vector<HostileCall> table{
        {"text box not a number", [](CDrawContext& c) { c.drawString("x", CRect(kNaN, 0, 50, 20), kLeftText, true); }},
        {"text box infinite",
         [](CDrawContext& c) { c.drawString("x", CRect(0, 0, kInfinity, 20), kCenterText, true); }},
        {"text box far away",
         [](CDrawContext& c) { c.drawString("x", CRect(-kHuge, -kHuge, kHuge, kHuge), kCenterText, true); }},
        {"text box one huge edge",
         [](CDrawContext& c) { c.drawString("xyz", CRect(5, 5, kHuge, 30), kRightText, true); }},
        {"text in a huge font",
         [](CDrawContext& c) {
             c.setFont(c.getFont(), 2147483647.0, 0);
             c.drawString("x", CRect(0, 0, 50, 20), kLeftText, true);
         }},
        {"text in an infinite font",
         [](CDrawContext& c) {
             c.setFont(c.getFont(), kInfinity, 0);
             c.drawString("x", CRect(0, 0, 50, 20), kLeftText, true);
         }},
        {"rectangle far away",
         [](CDrawContext& c) { c.drawRect(CRect(-kHuge, -kHuge, kHuge, kHuge), kDrawFilledAndStroked); }},
        {"rectangle not a number", [](CDrawContext& c) { c.drawRect(CRect(0, kNaN, 10, 10), kDrawFilledAndStroked); }},
        {"ellipse far away",
         [](CDrawContext& c) { c.drawEllipse(CRect(-kHuge, -kHuge, kHuge, kHuge), kDrawFilledAndStroked); }},
        {"ellipse not a number", [](CDrawContext& c) { c.drawEllipse(CRect(kNaN, kNaN, kNaN, kNaN), kDrawFilled); }},
        // Wine's GDI+ recursed until the stack overflowed on these three.
        {"small ellipse far out", [](CDrawContext& c) { c.drawEllipse(CRect(8000, 8000, 8011, 8011), kDrawStroked); }},
        {"ellipse a hundredth of a pixel across",
         [](CDrawContext& c) { c.drawArc(CRect(200, 200, 200.01, 200.01), 0.0f, 360.0f, kDrawStroked); }},
        {"small arc far out",
         [](CDrawContext& c) { c.drawArc(CRect(16000, 16000, 16010, 16010), 0.0f, 90.0f, kDrawStroked); }},
        {"arc far away",
         [](CDrawContext& c) { c.drawArc(CRect(-kHuge, 0, kHuge, 10), 0.0f, 90.0f, kDrawFilledAndStroked); }},
        {"arc angle not a number",
         [](CDrawContext& c) { c.drawArc(CRect(0, 0, 10, 10), 0.0f, float(kNaN), kDrawStroked); }},
        {"line far away",
         [](CDrawContext& c) {
             c.moveTo(CPoint(-kHuge, -kHuge));
             c.lineTo(CPoint(kHuge, kHuge));
         }},
        {"line to infinity",
         [](CDrawContext& c) {
             c.moveTo(CPoint(0, 0));
             c.lineTo(CPoint(kInfinity, 5));
         }},
        {"line infinitely wide",
         [](CDrawContext& c) {
             c.setLineWidth(kInfinity);
             c.moveTo(CPoint(0, 0));
             c.lineTo(CPoint(5, 5));
         }},
        {"line hugely wide",
         [](CDrawContext& c) {
             c.setLineWidth(kHuge);
             c.moveTo(CPoint(0, 0));
             c.lineTo(CPoint(5, 5));
         }},
        {"offset far away",
         [](CDrawContext& c) {
             c.setOffset(CPoint(kHuge, -kHuge));
             c.drawString("x", CRect(0, 0, 50, 20), kLeftText, true);
         }},
    };
    for (const HostileCall& entry : table) {
        SCOPED_TRACE(entry.name);
        context = std::make_unique<CGdiplusDrawContext>(graphics);
        selectFont("Arial", 13);
        entry.call(*context);
    }
    // The context still draws afterwards.
    context = std::make_unique<CGdiplusDrawContext>(graphics);
    gdip::GdipGraphicsClear(graphics, kOpaqueWhite);
    context->setFillColor(CColor{255, 0, 0, 255});
    context->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    EXPECT_EQ(inkedPixels(), 100);
}

TEST_F(GdiplusCanvasFixture, FontsBeyondTheLargestSizeAreNotUsable) {
    selectFont("Arial", CDrawContext::kLargestFontSize * 2);
    EXPECT_EQ(context->getStringWidth("x"), -1.0);
    EXPECT_EQ(context->getFontLineHeight(), -1.0);
    selectFont("Arial", CDrawContext::kLargestFontSize);
    EXPECT_GT(context->getStringWidth("x"), 0.0);
}

}  // namespace
