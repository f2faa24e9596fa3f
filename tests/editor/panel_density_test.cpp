// SPDX-License-Identifier: GPL-3.0-or-later
// The enlarged panel is the same panel, only sharper: at 200 % shrunk back
// with a box filter it matches the 100 % panel closely, and it carries more
// fine detail than the 100 % panel enlarged. Both figures are printed.
#include "HostedPreamp.h"
#include "editor/COrvelEditor.h"
#include "platform/kit/CFrame.h"
#include "platform/os/ProcessClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Four characters packed into one integer, the first in the highest byte. DrawPanel sends this
// pair as the index and value of effVendorSpecific, with the scale in the float argument.
constexpr vst2::Int32 PanelScaleIndex = ('P' << 24) | ('r' << 16) | ('e' << 8) | 'S';
constexpr vst2::IntPtr PanelScaleValue = ('A' << 24) | ('e' << 16) | ('C' << 8) | 's';

// Time moves only when DrawPanel advances it. The counter is kept between calls, so the second
// panel never sees an earlier time than the first.
std::int32_t densityClockNow = 1000;
std::int32_t DensityClock() { return densityClockNow; }

// Grey levels 0..255 of a picture, row after row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<double> grey;
    // Row-major and unchecked: x and y must lie inside the picture. In a picture 100 wide, (3, 2)
    // is element 203.
    double at(int x, int y) const { return grey[static_cast<std::size_t>(y) * width + x]; }
};

// The default panel drawn at a scale, as the window shows it.
Picture DrawPanel(double scale) {
    SetProcessClockSource(DensityClock);
    HostedPreamp hosted;
    hosted.start(44100);
    hosted.editor().getWindow().SetScaleSettingFile({});
    hosted.editor().getWindow().SetSystemScaleEnabled(false);
    // Sent before the editor opens, so the frame has its final size when the device width and
    // height are read below.
    hosted.dispatch(vst2::effVendorSpecific, PanelScaleIndex, PanelScaleValue, nullptr, static_cast<float>(scale));
    // An ASSERT cannot stand here, because it returns without a value and this function returns a
    // Picture.
    EXPECT_EQ(hosted.dispatch(vst2::effEditOpen), 1);
    densityClockNow += 1001;
    hosted.dispatch(vst2::effEditIdle);
    const CFrame& frame = *hosted.editor().getFrame();
    Picture picture{frame.getDeviceWidth(), frame.getDeviceHeight(), {}};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            CColor color;
            frame.readPixel(x, y, color);
            // The weights add up to 1, so white stays 255 and the differences measured later are
            // in grey levels.
            picture.grey.push_back(0.299 * color.red + 0.587 * color.green + 0.114 * color.blue);
        }
    }
    // The pixels are copied out by now; the frame reference is not used once the editor is closed.
    hosted.dispatch(vst2::effEditClose);
    hosted.dispatch(vst2::effMainsChanged, 0, 0);
    SetProcessClockSource(nullptr);
    return picture;
}

// Each small pixel is the mean of a 2 by 2 block: (1, 0) averages columns 2 and 3 of rows 0 and 1.
// An odd last row or column would be dropped by the division.
Picture BoxShrunkByTwo(const Picture& large) {
    Picture small{large.width / 2, large.height / 2, {}};
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            small.grey.push_back((large.at(2 * x, 2 * y) + large.at(2 * x + 1, 2 * y) + large.at(2 * x, 2 * y + 1) +
                                  large.at(2 * x + 1, 2 * y + 1)) /
                                 4.0);
        }
    }
    return small;
}

// Bilinear, pixel centres aligned, as image viewers enlarge.
Picture EnlargedByTwo(const Picture& small) {
    Picture large{small.width * 2, small.height * 2, {}};
    for (int y = 0; y < large.height; ++y) {
        // Large row 1 maps to 0.25, so it takes three quarters of row 0 and one quarter of row 1.
        // Row 0 maps to -0.25 and is clamped, which also keeps the truncation below equal to
        // rounding down.
        const double sy = std::clamp((y + 0.5) / 2.0 - 0.5, 0.0, small.height - 1.0);
        const int y0 = static_cast<int>(sy);
        // At the last row both neighbours are the same row, so nothing is read past the end.
        const int y1 = std::min(y0 + 1, small.height - 1);
        for (int x = 0; x < large.width; ++x) {
            const double sx = std::clamp((x + 0.5) / 2.0 - 0.5, 0.0, small.width - 1.0);
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, small.width - 1);
            const double tx = sx - x0;
            const double ty = sy - y0;
            const double top = small.at(x0, y0) * (1 - tx) + small.at(x1, y0) * tx;
            const double bottom = small.at(x0, y1) * (1 - tx) + small.at(x1, y1) * tx;
            large.grey.push_back(top * (1 - ty) + bottom * ty);
        }
    }
    return large;
}

// Walks both pictures by index, so they must have the same size and must not be empty.
double MeanAbsoluteDifference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.grey.size(); ++i) sum += std::fabs(a.grey[i] - b.grey[i]);
    return sum / static_cast<double>(a.grey.size());
}

// The mean square of the 4-neighbour Laplacian: the energy of the finest
// detail a picture holds.
double DetailEnergy(const Picture& p) {
    double sum = 0;
    // The border is left out because its pixels lack a neighbour, and the divisor counts inner
    // pixels only. Both sides must therefore be at least 3. Flat areas and even gradients add
    // nothing; a lone pixel 10 levels brighter adds 1600 for itself and 100 for each of its four
    // neighbours.
    for (int y = 1; y + 1 < p.height; ++y) {
        for (int x = 1; x + 1 < p.width; ++x) {
            const double laplacian = 4 * p.at(x, y) - p.at(x - 1, y) - p.at(x + 1, y) - p.at(x, y - 1) - p.at(x, y + 1);
            sum += laplacian * laplacian;
        }
    }
    return sum / ((p.width - 2.0) * (p.height - 2.0));
}

TEST(PanelDensity, TwiceTheScaleIsTheSamePanelWithFinerDetail) {
    const Picture single = DrawPanel(1.0);
    const Picture twice = DrawPanel(2.0);
    // These sizes must match before any comparison, or the index walk would pair the wrong pixels
    // or run past the end.
    ASSERT_EQ(twice.width, 2 * single.width);
    ASSERT_EQ(twice.height, 2 * single.height);

    const double difference = MeanAbsoluteDifference(BoxShrunkByTwo(twice), single);
    const double sharp = DetailEnergy(twice);
    // The 100 % panel is enlarged first so that both energies are measured per pixel at the same
    // size.
    const double blurred = DetailEnergy(EnlargedByTwo(single));
    std::printf("200 %% shrunk by a box filter against 100 %%: mean absolute grey difference %.2f of 255\n",
                difference);
    std::printf("detail energy at 200 %%: %.1f; 100 %% enlarged bilinearly: %.1f (ratio %.2f)\n", sharp, blurred,
                sharp / blurred);
    EXPECT_LT(difference, 4.0);
    // This catches a panel that is drawn at 100 % and merely stretched, which would pass the
    // difference check above but bring the ratio close to 1.
    EXPECT_GT(sharp, 1.5 * blurred);
}

}  // namespace
