// SPDX-License-Identifier: GPL-3.0-or-later
// Reference counting of the kit's shared objects: whoever keeps a font or a
// bitmap holds one reference and drops it when done, and the object goes
// with the last reference.
#include "kit_TestCanvas.h"
#include "kit_TestPictures.h"

#include "platform/kit/CBitmap.h"
#include "platform/kit/CFontDesc.h"
#include "platform/kit/CRecordingDrawContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts destructions through an int of the test's own, so that the tests can tell the exact call
// at which a font goes. Each test creates an object with one reference, hands it to a context or a
// recorder, and then drops its own reference with forget. From there the context or the recorded
// list alone keeps the object alive. Replacing the font, or destroying the holder, must release
// exactly what was taken.
class CountedFont : public CFontDesc {
public:
    CountedFont(const char* family, int& destroyed) : CFontDesc(family), destroyed(destroyed) {}

protected:
    // Protected, so tests cannot delete the object directly or put it on the stack; it has to go
    // through forget.
    ~CountedFont() override { ++destroyed; }

private:
    // Refers to the test's local variable, which must outlive the font.
    int& destroyed;
};

TEST(KitFontReferences, DescriptionStartsWithOneReferenceSizeZeroStyleZero) {
    int destroyed = 0;
    CFontDesc* font = new CountedFont("Arial", destroyed);
    EXPECT_EQ(font->getName(), "Arial");
    EXPECT_EQ(font->getSize(), 0);
    EXPECT_EQ(font->getStyle(), 0);
    EXPECT_EQ(font->getNbReference(), 1);
    font->remember();
    font->forget();
    EXPECT_EQ(destroyed, 0);
    font->forget();
    EXPECT_EQ(destroyed, 1);
}

TEST(KitFontReferences, ContextHoldsItsFontUntilReplacedOrGone) {
    int destroyed = 0;
    CFontDesc* first = new CountedFont("Arial", destroyed);
    CFontDesc* second = new CountedFont("Courier New", destroyed);
    {
        TestCanvas canvas(8, 8);
        canvas.draw().setFont(first, 12, 0);
        canvas.draw().setFont(first, 14, 0);
        // One reference is the test's and one the context's. Setting the same font again at
        // another size must not add a third.
        EXPECT_EQ(first->getNbReference(), 2);
        first->forget();
        EXPECT_EQ(destroyed, 0) << "the context still uses it";
        canvas.draw().setFont(second, 12, 0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(second->getNbReference(), 2);
        // A null font releases the current one and takes nothing in its place.
        canvas.draw().setFont(nullptr, 0, 0);
        EXPECT_EQ(second->getNbReference(), 1);
        // Set once more so that the context still holds a reference when the scope ends and its
        // destruction has something to release.
        canvas.draw().setFont(second, 12, 0);
    }
    EXPECT_EQ(second->getNbReference(), 1);
    second->forget();
    EXPECT_EQ(destroyed, 2);
}

TEST(KitFontReferences, RecordingKeepsFontsUntilItGoes) {
    int destroyed = 0;
    TestCanvas measuring(8, 8);
    auto recorder = std::make_unique<CRecordingDrawContext>(measuring.draw());
    CFontDesc* font = new CountedFont("Arial", destroyed);
    recorder->setFont(font, 12, 0);
    // Takes the font out of the recorder's current state, leaving only the recorded list to hold
    // it. It also makes a replay end with no font, so the target, which outlives the recorder,
    // does not keep the font alive at the last check.
    recorder->setFont(nullptr, 0, 0);
    font->forget();
    EXPECT_EQ(destroyed, 0) << "the list still refers to it";
    TestCanvas target(8, 8);
    recorder->replay(target.draw());
    recorder.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(KitBitmapReferences, RecordingKeepsBitmapsUntilItGoes) {
    const std::string png = twoFramePng(4);
    CBitmap* bitmap = CBitmap::fromEncodedBytes(png.data(), png.size());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getNbReference(), 1);
    TestCanvas measuring(8, 8);
    auto recorder = std::make_unique<CRecordingDrawContext>(measuring.draw());
    recorder->drawBitmap(*bitmap, CRect(0, 0, 4, 4), CPoint(), 255);
    recorder->drawBitmap(*bitmap, CRect(4, 4, 8, 8), CPoint(0, 4), 255);
    // One reference from creation and one for each of the two recorded calls, even though both
    // draw the same bitmap.
    EXPECT_EQ(bitmap->getNbReference(), 3);
    bitmap->forget();

    TestCanvas target(8, 8);
    recorder->replay(target.draw());
    EXPECT_EQ(target.pixel(0, 0), kRed);
    // The second call reads the picture from row 4 down, which is its green frame, and places it
    // at (4, 4) to (8, 8).
    EXPECT_EQ(target.pixel(7, 7), kGreen);
    recorder.reset();  // the bitmap goes here; the leak checker sees if it does not
}

}  // namespace
