// SPDX-License-Identifier: GPL-3.0-or-later
// Image slots loaded from the embedded pictures or from files beside the
// library, and the bitmap primitives under them.
#include "editor/Bitmap.h"
#include "editor/Paint.h"
#include "editor_TestInstance.h"
#include "platform/kit/CBitmap.h"
#include "platform/kit/CFrame.h"
#include "platform/kit/EmbeddedResources.h"
#include "platform/os/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Sends the diagnostic log to a file of the test's own and reads it back.
class ImageSlots : public ::testing::Test {
protected:
    void SetUp() override {
        // Test programs may run side by side: one log per test.
        std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests are named like "IsLogged.../0", and a slash left in would make the
        // log path point into a folder of that name.
        std::replace(testName.begin(), testName.end(), '/', '_');
        logPath = ::testing::TempDir() + "editor_images_" + testName + ".log";
        // A log left by an earlier run would add its lines to what this test counts.
        std::remove(logPath.c_str());
        OverrideDiagnosticLogPath(logPath);
    }
    void TearDown() override {
        OverrideDiagnosticLogPath("");
        std::remove(logPath.c_str());
        for (const std::string& file : filesMade) std::remove(file.c_str());
    }

    // A log that was never created fails to open, so the loop ends at once and the answer is
    // empty. The tests that expect nothing to be logged rely on this.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::ifstream log(logPath);
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }

    // A picture of the given size (what an empty offscreen frame shows),
    // written beside the library under name.
    void writePictureBesideLibrary(const std::string& name, int width, int height) {
        // The name is appended with no separator between, so ModuleDirectory() has to end in one
        // and names are passed here without a leading slash.
        const std::string path = ModuleDirectory() + name;
        CFrame* frame = new CFrame(CRect(0, 0, width, height), nullptr, nullptr);
        const bool written = frame->writePng(path);
        // The frame is released before the assertion, because a failing ASSERT returns at once and
        // would leak it. That return leaves only this helper: the calling test goes on, without
        // the picture.
        frame->forget();
        ASSERT_TRUE(written) << path;
        filesMade.push_back(path);
    }

    // Constructed with the fixture, before SetUp redirects the log, and destroyed after TearDown,
    // so whatever is logged while it is built or torn down falls outside the redirected span.
    TestInstance instance;
    std::string logPath;
    // Full paths of the pictures that were really written; TearDown deletes them so that no later
    // test finds them beside the library.
    std::vector<std::string> filesMade;
};

// Only whether the lookups succeed matters; data and size are thrown away. Index 1 is not asked
// for here, since both tests that call this load it themselves and check its size.
bool PicturesAreEmbedded() {
    const void* data = nullptr;
    std::size_t size = 0;
    return LoadEmbeddedResource(0, &data, &size) && LoadEmbeddedResource(2, &data, &size);
}

TEST_F(ImageSlots, EmbeddedPicturesLoadWithNothingLogged) {
    // The pictures are always built in: without them these cases would prove nothing.
    ASSERT_TRUE(PicturesAreEmbedded()) << "the panel pictures are not compiled in";
    struct Expected {
        std::int32_t index;
        double width, height;
    };
    // Index, then width and height in pixels.
    const std::vector<Expected> table{{0, 704, 272}, {1, 64, 2048}, {2, 40, 80}};
    TestRuntime& runtime = *instance.runtime;
    // Names that exist nowhere: a file lookup would log them.
    runtime.RegisterFileName(0, "res\\skin1-not-here.png");
    // All three names are registered before the first ImageSize call, because that call is what
    // triggers loading. With names in place, an empty log shows that the embedded picture was
    // taken without trying the file.
    runtime.RegisterFileName(1, "res\\knob2-not-here.png");
    runtime.RegisterFileName(2, "res\\switch-not-here.png");
    for (const Expected& e : table) {
        // Starting at -1 tells an output that was never written from the 0 that a failed load
        // gives.
        double width = -1, height = -1;
        runtime.ImageSize(e.index, width, height);
        EXPECT_EQ(width, e.width) << "image " << e.index;
        EXPECT_EQ(height, e.height) << "image " << e.index;
    }
    EXPECT_TRUE(logLines().empty());
}

// What is registered and what the log should show for it: one leading separator is dropped, while
// the separators inside the name stay as they were written, backslashes included.
struct MissingCase {
    const char* registeredName;
    const char* pathBesideLibrary;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one ImageSlots already has.
class MissingImage : public ImageSlots, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingImage, IsLoggedOnceWithItsFullPathAndDrawnAsErrorBox) {
    // This index must have no embedded picture, or the registered file name would not be tried.
    constexpr std::int32_t kIndexWithoutResource = 7;
    TestRuntime& runtime = *instance.runtime;
    runtime.RegisterFileName(kIndexWithoutResource, GetParam().registeredName);

    // Four passes ask eight times in all, through ImageSize and BlitImage, yet the log is compared
    // only after the loop and must hold a single line: the slot remembers its failure. The error
    // box, in contrast, is drawn anew in each pass.
    for (int pass = 0; pass < 4; ++pass) {
        LoggingDrawContext context;
        // Lends the context to the surface until the end of this iteration. It is declared after
        // the context, so it is destroyed first and the surface does not keep a dead context.
        DrawingPass lent(instance.surface(), context);
        double width = -1, height = -1;
        runtime.ImageSize(kIndexWithoutResource, width, height);
        EXPECT_EQ(width, 0.0);
        EXPECT_EQ(height, 0.0);
        // The size is 0 by 0, so the target shrinks to the point 1,2 (right 1 + 0, bottom 2 + 0).
        // That is why the box is expected as "rect 1,2,1,2".
        runtime.BlitImage(kIndexWithoutResource, 1, 2, 1 + width, 2 + height, 0, 0);
        EXPECT_EQ(context.calls,
                  (std::vector<std::string>{"fill 255,0,0,255", "rect 1,2,1,2 style 1",
                                            "string 1,2,1,2 'ERROR' align 1 smooth in 255,255,0,255 font none 0"}));
    }
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"Unable to load: " + ModuleDirectory() + GetParam().pathBesideLibrary}));
}

// A name without a leading separator, one with a backslash and one with a slash; all three end up
// relative to the library's directory.
INSTANTIATE_TEST_SUITE_P(Names, MissingImage,
                         ::testing::Values(MissingCase{"res\\editor-test-missing.png", "res\\editor-test-missing.png"},
                                           MissingCase{"\\res\\editor-test-missing.png",
                                                       "res\\editor-test-missing.png"},
                                           MissingCase{"/res/editor-test-missing.png", "res/editor-test-missing.png"}));

TEST_F(ImageSlots, ABackslashInTheRegisteredNameSeparatesFoldersOnEverySystem) {
    constexpr std::int32_t kIndex = 11;
    // The folder has to exist before the picture is written into it.
    std::filesystem::create_directories(ModuleDirectory() + "editor-test-folder");
    writePictureBesideLibrary("editor-test-folder/picture.png", 6, 4);
    TestRuntime& runtime = *instance.runtime;
    // The file was written with a forward slash. Where a backslash is an ordinary file name
    // character, this name finds it only if the separators are translated first.
    runtime.RegisterFileName(kIndex, "\\editor-test-folder\\picture.png");
    double width = -1, height = -1;
    runtime.ImageSize(kIndex, width, height);
    EXPECT_EQ(width, 6.0);
    EXPECT_EQ(height, 4.0);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ImageSlots, WithoutAFileNameNothingIsLoadedOrLoggedAndTheSlotIsAskedAgain) {
    constexpr std::int32_t kIndex = 9;
    TestRuntime& runtime = *instance.runtime;
    double width = -1, height = -1;
    // Having no name is not a failure: the size is 0 by 0 and no bitmap is held, but the slot is
    // not marked as failed. The second half depends on this, loading the same index once it has a
    // name.
    runtime.ImageSize(kIndex, width, height);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);
    EXPECT_FALSE(runtime.ImageSlots.at(kIndex).bitmap);
    EXPECT_TRUE(logLines().empty());

    writePictureBesideLibrary("editor-test-late.png", 3, 5);
    runtime.RegisterFileName(kIndex, "editor-test-late.png");
    runtime.ImageSize(kIndex, width, height);
    EXPECT_EQ(width, 3.0);
    EXPECT_EQ(height, 5.0);
}

TEST_F(ImageSlots, AFileBesideTheLibraryStandsInForAMissingResource) {
    constexpr std::int32_t kIndex = 8;
    writePictureBesideLibrary("editor-test-picture.png", 6, 12);
    TestRuntime& runtime = *instance.runtime;
    // The leading slash does not make this an absolute path; the file is still looked up beside
    // the library.
    runtime.RegisterFileName(kIndex, "/editor-test-picture.png");
    double width = -1, height = -1;
    runtime.ImageSize(kIndex, width, height);
    EXPECT_EQ(width, 6.0);
    EXPECT_EQ(height, 12.0);
    EXPECT_TRUE(logLines().empty());

    // The 6 by 12 picture is drawn into a 6 by 6 target with source offset 0,6, which selects its
    // lower half. The logged call keeps target and offset apart and draws at full alpha, 255.
    LoggingDrawContext context;
    {
        DrawingPass pass(instance.surface(), context);
        runtime.BlitImage(kIndex, 10, 20, 16, 26, 0, 6);
    }
    EXPECT_EQ(context.calls, (std::vector<std::string>{"bitmap 10,20,16,26 from 0,6 alpha 255"}));
}

TEST_F(ImageSlots, AFailedSlotStaysFailedWhenTheFileAppearsLater) {
    constexpr std::int32_t kIndex = 10;
    TestRuntime& runtime = *instance.runtime;
    runtime.RegisterFileName(kIndex, "editor-test-appears-later.png");
    double width = -1, height = -1;
    // This first ask must come before the file is written: it fails, logs one line and fixes the
    // slot's state. The second ask then finds a valid file in place but still answers 0 and adds
    // no line.
    runtime.ImageSize(kIndex, width, height);
    writePictureBesideLibrary("editor-test-appears-later.png", 4, 4);
    runtime.ImageSize(kIndex, width, height);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(logLines().size(), 1u);
}

// A square of one opaque colour.
CBitmap* SolidBitmap(int size, std::uint32_t argb) {
    // Pixels are packed as alpha, red, green, blue from the top byte down: 0xFFFF0000 is opaque
    // red and 0xFF0000FF opaque blue.
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size), argb);
    return CBitmap::fromPixels(size, size, pixels.data());
}

constexpr CColor kWhite{255, 255, 255, 255};
constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};

// Runs one drawing pass of the editor, opened offscreen, over a white
// background and answers what the frame shows.
class OffscreenPass {
public:
    // The drawing function is installed before open() so that the pass run from idle() uses it. It
    // holds its own copy of section, as it outlives this parameter. What section captures by
    // reference belongs to the caller and must live until the constructor returns.
    explicit OffscreenPass(std::function<void(PaintSurface*)> section) {
        instance.runtime->drawing = [section](TestRuntime& runtime) {
            PaintSetFillColor(runtime.Surface(), 255, 255, 255, 255);
            PaintRect(runtime.Surface(), 0, 0, 704, 272, 1);
            section(runtime.Surface());
        };
        opened = instance.editor()->open(nullptr);
        if (opened) instance.editor()->idle();
    }

    CColor pixel(int x, int y) const {
        // If the editor did not open, this odd colour is returned. It equals none of the colours
        // compared against, so such a test fails instead of passing by chance.
        CColor color{1, 2, 3, 4};
        if (opened) instance.editor()->getFrame()->readPixel(x, y, color);
        return color;
    }

private:
    // Kept as a member so that the editor and its frame are still there when pixel() reads them
    // after the constructor.
    TestInstance instance;
    bool opened = false;
};

TEST(BitmapPrimitives, DrawTakesWholePixelsForLeftAndTop) {
    BitmapHandle* handle = BitmapNew();
    handle->bitmap = SolidBitmap(4, 0xFFFF0000u);
    bool drawn = false;
    // Left 10.7 and top 5.2 are cut to 10 and 5, so the 4 by 4 square covers columns 10 to 13 and
    // rows 5 to 8. Rounding would start at column 11 and leave pixel 10,5 white. The lambda runs
    // inside the constructor, so drawn is settled by the next line.
    const OffscreenPass pass(
        [&](PaintSurface* surface) { drawn = BitmapDraw(handle, surface, 10.7, 5.2, 14.7, 9.2, 0, 0); });
    EXPECT_TRUE(drawn);
    EXPECT_EQ(pass.pixel(10, 5), kRed);
    EXPECT_EQ(pass.pixel(13, 8), kRed);
    EXPECT_EQ(pass.pixel(9, 5), kWhite);
    EXPECT_EQ(pass.pixel(14, 5), kWhite);
    EXPECT_EQ(pass.pixel(10, 4), kWhite);
    EXPECT_TRUE(BitmapFree(handle));
}

TEST(BitmapPrimitives, DrawAlphaBlendsAndTransparentDrawsPlainly) {
    BitmapHandle* handle = BitmapNew();
    handle->bitmap = SolidBitmap(4, 0xFF0000FFu);
    // Four squares, each 4 pixels wide with a 1 pixel gap, so that each sample below belongs to
    // one call. Alpha 0 still answers true although it leaves the background as it was.
    const OffscreenPass pass([&](PaintSurface* surface) {
        EXPECT_TRUE(BitmapDrawAlpha(handle, surface, 0, 0, 4, 4, 0, 0, 255));
        EXPECT_TRUE(BitmapDrawAlpha(handle, surface, 5, 0, 9, 4, 0, 0, 0));
        EXPECT_TRUE(BitmapDrawAlpha(handle, surface, 10, 0, 14, 4, 0, 0, 128));
        EXPECT_TRUE(BitmapDrawTransparent(handle, surface, 15, 0, 19, 4, 0, 0));
    });
    EXPECT_EQ(pass.pixel(1, 1), kBlue);
    EXPECT_EQ(pass.pixel(6, 1), kWhite);
    const CColor half = pass.pixel(11, 1);
    // Blue at alpha 128 over white leaves red at 255 * 127 / 255 = 127, with a tolerance of 2 for
    // the blending's rounding. Blue is 255 in both colours and so stays exact.
    EXPECT_NEAR(half.red, 127, 2);
    EXPECT_EQ(half.blue, 255);
    EXPECT_EQ(pass.pixel(16, 1), kBlue);
    BitmapFree(handle);
}

TEST(BitmapPrimitives, MissingHandleBitmapOrContextAnswerZero) {
    TestInstance instance;
    BitmapHandle* empty = BitmapNew();
    LoggingDrawContext context;
    std::int32_t r = 0, g = 0, b = 0, a = 0;
    std::uint8_t flag = 0;
    EXPECT_FALSE(BitmapFree(nullptr));
    EXPECT_FALSE(BitmapLoadResource(nullptr, 0));
    EXPECT_FALSE(BitmapLoadFile(nullptr, "x.png"));
    EXPECT_EQ(BitmapWidth(nullptr), 0.0);
    EXPECT_EQ(BitmapHeight(empty), 0.0);
    EXPECT_FALSE(BitmapGetTransparentColor(empty, r, g, b, a));
    EXPECT_FALSE(BitmapSetNoAlpha(nullptr, 1));
    EXPECT_FALSE(BitmapGetNoAlpha(empty, flag));
    EXPECT_FALSE(BitmapDraw(empty, instance.surface(), 0, 0, 1, 1, 0, 0)) << "no context";
    {
        DrawingPass pass(instance.surface(), context);
        EXPECT_FALSE(BitmapDraw(empty, instance.surface(), 0, 0, 1, 1, 0, 0)) << "no bitmap";
        EXPECT_FALSE(BitmapDraw(nullptr, instance.surface(), 0, 0, 1, 1, 0, 0)) << "no handle";
        EXPECT_FALSE(BitmapDrawAlpha(empty, instance.surface(), 0, 0, 1, 1, 0, 0, 9));
    }
    // The refused draws must not have reached the context at all, not even as an error box: that
    // belongs to the runtime's BlitImage, not to these primitives.
    EXPECT_TRUE(context.calls.empty());
    EXPECT_TRUE(BitmapFree(empty)) << "an empty handle is freed too";
}

TEST(BitmapPrimitives, LoadsReplaceWhatTheHandleHeldAndFailuresLeaveItEmpty) {
    // The pictures are always built in: without them these cases would prove nothing.
    ASSERT_TRUE(PicturesAreEmbedded()) << "the panel pictures are not compiled in";
    struct LoadCase {
        const char* name;
        std::function<bool(BitmapHandle*)> load;
        bool loads;
        double width, height;
    };
    // Indices -1 and 3 lie just outside the embedded 0 to 2. A resource name has to be '#'
    // followed by digits alone: "#2" loads index 2, while "2" lacks the mark, "#" has no digits
    // and "#2x" has a character too many.
    const std::vector<LoadCase> table{
        {"resource 1", [](BitmapHandle* h) { return BitmapLoadResource(h, 1); }, true, 64, 2048},
        {"resource -1", [](BitmapHandle* h) { return BitmapLoadResource(h, -1); }, false, 0, 0},
        {"resource 3", [](BitmapHandle* h) { return BitmapLoadResource(h, 3); }, false, 0, 0},
        {"name #2", [](BitmapHandle* h) { return BitmapLoadResourceName(h, "#2"); }, true, 40, 80},
        {"name 2", [](BitmapHandle* h) { return BitmapLoadResourceName(h, "2"); }, false, 0, 0},
        {"name #", [](BitmapHandle* h) { return BitmapLoadResourceName(h, "#"); }, false, 0, 0},
        {"name #2x", [](BitmapHandle* h) { return BitmapLoadResourceName(h, "#2x"); }, false, 0, 0},
        {"missing file", [](BitmapHandle* h) { return BitmapLoadFile(h, "/nonexistent/a.png"); }, false, 0, 0},
    };
    BitmapHandle* handle = BitmapNew();
    for (const LoadCase& c : table) {
        // Start from a held picture so that a failed load shows it let go.
        ASSERT_TRUE(BitmapLoadResource(handle, 0));
        EXPECT_EQ(c.load(handle), c.loads) << c.name;
        EXPECT_EQ(BitmapWidth(handle), c.width) << c.name;
        EXPECT_EQ(BitmapHeight(handle), c.height) << c.name;
    }
    BitmapFree(handle);
}

TEST(BitmapPrimitives, TransparentColourAndNoAlphaAreStored) {
    TestInstance instance;
    BitmapHandle* handle = BitmapNew();
    // A bitmap is needed first, as the getters answer false for an empty handle.
    handle->bitmap = SolidBitmap(2, 0xFF000000u);
    std::int32_t r = 0, g = 0, b = 0, a = 0;
    std::uint8_t flag = 0;
    ASSERT_TRUE(BitmapGetTransparentColor(handle, r, g, b, a));
    // The values before anything is set: white with alpha 0, and below it a no-alpha flag of 1.
    EXPECT_EQ((std::vector<std::int32_t>{r, g, b, a}), (std::vector<std::int32_t>{255, 255, 255, 0}));
    ASSERT_TRUE(BitmapGetNoAlpha(handle, flag));
    EXPECT_EQ(flag, 1);

    // Components keep their low byte: 258 is read back as 258 - 256 = 2.
    EXPECT_TRUE(BitmapSetTransparentColor(handle, 1, 258, 3, 4));
    EXPECT_TRUE(BitmapSetNoAlpha(handle, 0));
    BitmapGetTransparentColor(handle, r, g, b, a);
    BitmapGetNoAlpha(handle, flag);
    EXPECT_EQ((std::vector<std::int32_t>{r, g, b, a}), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(flag, 0);
    BitmapFree(handle);
}

}  // namespace
