// SPDX-License-Identifier: GPL-3.0-or-later
// The recording draw context: a recorded and replayed pass must give the
// same pixels as drawing directly, and the list keeps what it draws alive.
#include "kit_TestCanvas.h"
#include "kit_TestPictures.h"

#include "platform/kit/CBitmap.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/CRecordingDrawContext.h"
#include "platform/kit/SharedRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A pass that uses every operation, lays text out from its measured widths
// and leaves state (colours, font, pen) for later calls to depend on.
class Scene {
public:
    Scene() {
        const std::string png = twoFramePng(16);
        picture = CBitmap::fromEncodedBytes(png.data(), png.size());
        arial = new CFontDesc("Arial");
        courier = new CFontDesc("Courier New");
    }
    ~Scene() {
        picture->forget();
        arial->forget();
        courier->forget();
    }

    // Returns the measured widths so that recording and direct runs can be
    // compared too.
    std::vector<double> draw(CDrawContext& c) {
        // Collects every number the context answers, in call order: three word widths, the width
        // of OUTPUT, then a line height.
        std::vector<double> widths;
        c.setDrawMode(kAntiAliasing);
        c.setFillColor(CColor{30, 40, 200, 255});
        c.setFrameColor(CColor{200, 40, 30, 255});
        c.drawRect(CRect(2, 2, 60, 40), kDrawFilledAndStroked);
        c.drawEllipse(CRect(70, 5, 130, 45), kDrawFilled);
        // Set only after the first rectangle and ellipse, so that rectangle is stroked with the
        // context's starting width, while the arc and both lines depend on this one.
        c.setLineWidth(2.5);
        c.drawArc(CRect(140, 5, 190, 55), 200, 30, kDrawFilledAndStroked);
        c.setDrawMode(kAliasing);
        // The second lineTo starts where the first ended, at (190, 75), so a replay that lost the
        // pen position would draw another line.
        c.moveTo(CPoint(5, 60));
        c.lineTo(CPoint(190, 75));
        c.lineTo(CPoint(100, 95));
        c.setFillColor(CColor{30, 40, 200, 255});  // repeats the current colour
        c.drawRect(CRect(150, 80, 190, 95), kDrawFilled);

        c.setFont(arial, 13, 0);
        c.setFontColor(CColor{250, 250, 0, 255});
        double penX = 5;
        for (const char* word : {"Gain ", "Bass ", "Middle"}) {
            // Each word begins where the measured width of the one before ends. A recorder that
            // measured differently would therefore also store different rectangles.
            const double width = c.getStringWidth(word);
            widths.push_back(width);
            c.drawString(word, CRect(penX, 100, penX + width, 100 + c.getFontLineHeight() + 2), kLeftText, true);
            penX += width;
        }
        c.setFont(courier, 16, kBoldFace);
        widths.push_back(c.getStringWidth("OUTPUT"));
        widths.push_back(c.getFontLineHeight());
        c.drawString("OUTPUT", CRect(0, 120, 200, 140), kRightText, false);
        c.drawString("centre", CRect(0, 140, 200, 160), kCenterText, true);

        // With the offset added, the first picture lands at x 20 to 36 and y 160 to 176. The
        // second has a fractional left edge, 50.6, which both runs must round alike.
        c.setOffset(CPoint(20, 160));
        c.drawBitmap(*picture, CRect(0, 0, 16, 16), CPoint(0, 16), 255);
        c.drawBitmap(*picture, CRect(30.6, 0, 46.6, 16), CPoint(0, 0), 100);
        // Put back to zero so that the offset does not carry over to whatever is drawn next on the
        // same context.
        c.setOffset(CPoint());
        return widths;
    }

    CBitmap* picture;
    CFontDesc* arial;
    CFontDesc* courier;
};

// GoogleTest builds a new fixture for each test, so all three canvases start blank and no font or
// colour carries over from another test.
class KitRecording : public ::testing::Test {
protected:
    static constexpr int kSize = 200;
    Scene scene;
    TestCanvas direct{kSize, kSize};
    TestCanvas replayed{kSize, kSize};
    // Serves only to answer the recorder's font measurements, so its small surface does not limit
    // the scene.
    TestCanvas measuring{8, 8};
};

TEST_F(KitRecording, ReplayGivesTheSamePixelsAsDrawingDirectly) {
    const std::vector<double> directWidths = scene.draw(direct.draw());

    CRecordingDrawContext recorder(measuring.draw());
    const std::vector<double> recordedWidths = scene.draw(recorder);
    // Compared exactly, without a tolerance, because the widths become coordinates of the text
    // that follows.
    EXPECT_EQ(recordedWidths, directWidths);
    EXPECT_EQ(measuring.inkedPixels(0, 0, 8, 8), 0) << "measuring must not draw";
    EXPECT_EQ(replayed.inkedPixels(0, 0, kSize, kSize), 0) << "recording must not draw";

    recorder.replay(replayed.draw());
    // Two blank canvases would also be equal. The first rectangle alone covers about 58 x 38 =
    // 2204 pixels, so a working replay passes 1000 easily.
    EXPECT_GT(replayed.inkedPixels(0, 0, kSize, kSize), 1000);
    EXPECT_TRUE(replayed.samePixelsAs(direct));
}

TEST_F(KitRecording, ReplayCanRepeatAndMeasuringContextKeepsItsFont) {
    scene.draw(direct.draw());
    // Set before the recorder exists. The scene ends with this same font object at size 16, so the
    // size check below is the one that would catch a recorder leaving its last font behind.
    measuring.draw().setFont(scene.courier, 9, 0);
    CRecordingDrawContext recorder(measuring.draw());
    scene.draw(recorder);
    EXPECT_EQ(measuring.draw().getFont(), scene.courier);
    EXPECT_EQ(measuring.draw().getFontSize(), 9);

    recorder.replay(replayed.draw());
    // A second, fresh canvas shows that replaying neither uses up the list nor changes what it
    // draws.
    TestCanvas again(kSize, kSize);
    recorder.replay(again.draw());
    EXPECT_TRUE(again.samePixelsAs(direct));
    recorder.clear();
    EXPECT_EQ(recorder.size(), 0u);
}

TEST_F(KitRecording, StateGettersAnswerWhileRecording) {
    CRecordingDrawContext recorder(measuring.draw());
    recorder.setFillColor(kRed);
    recorder.setFont(scene.arial, 12, kItalicFace);
    recorder.moveTo(CPoint(3, 4));
    recorder.lineTo(CPoint(7, 8));
    EXPECT_EQ(recorder.getFillColor(), kRed);
    EXPECT_EQ(recorder.getFont(), scene.arial);
    EXPECT_EQ(recorder.getFontStyle(), kItalicFace);
    EXPECT_EQ(recorder.getPenPosition(), CPoint(7, 8));
    // Each of the four state calls above adds one entry, and the getters add none.
    EXPECT_EQ(recorder.size(), 4u);
}

}  // namespace
