// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's scale on X11: the Xft.dpi resource of the root window (96 dpi
// being 100 %), then GDK_SCALE; read from text, and from a live server.
#include "XvfbServer.h"
#include "platform/kit/SystemScale.h"
#include "platform/kit/x11/X11Resources.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// The two text readers are checked with plain strings, where nullopt means that the text gives no
// scale. SystemScale is then asked on a private server while the root window's property and
// GDK_SCALE change between calls. The steps of that last test build on each other, so their order
// matters.
struct ResourceCase {
    const char* resources;
    std::optional<double> scale;
};

TEST(XftDpi, GivesTheScaleOfItsLine) {
    // The scale is the value over 96, so 144 gives 1.5 and 120 gives 1.25; these are exact in
    // binary and can be compared with ==.
    const std::vector<ResourceCase> cases{
        {"Xft.dpi:\t192\n", 2.0},
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
        {"  Xft.dpi:   120  ", 1.25},
        {"Xft.dpi:\t96.0\r\n", 1.0},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
        {"Xft.dpix:\t192\n", std::nullopt},
        {"*dpi:\t192\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const ResourceCase& c : cases) EXPECT_EQ(ScaleFromXftDpi(c.resources), c.scale) << c.resources;
}

TEST(GdkScale, IsAWholeNumberFromOne) {
    EXPECT_EQ(ScaleFromGdkScale("2"), 2.0);
    EXPECT_EQ(ScaleFromGdkScale("1"), 1.0);
    EXPECT_EQ(ScaleFromGdkScale("0"), std::nullopt);
    EXPECT_EQ(ScaleFromGdkScale("1.5"), std::nullopt);
    EXPECT_EQ(ScaleFromGdkScale(""), std::nullopt);
    EXPECT_EQ(ScaleFromGdkScale(nullptr), std::nullopt);
}

// Sets or removes the resource database of the server's root window, as
// xrdb does.
void SetRootResources(const char* resources) {
    Display* display = XOpenDisplay(nullptr);
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    if (resources) {
        XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources), static_cast<int>(std::strlen(resources)));
    } else {
        XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
    }
    // Closing also waits until the server has handled the change, so the next SystemScale call
    // sees it.
    XCloseDisplay(display);
}

TEST(SystemScale, TakesTheRootWindowsXftDpiThenGdkScale) {
    XvfbServer server;
    if (!server.ok()) GTEST_SKIP() << "no X server could be started (Xvfb)";
    setenv("DISPLAY", server.displayName().c_str(), 1);
    // A value inherited from the user's desktop would answer in place of the bare server.
    unsetenv("GDK_SCALE");

    EXPECT_EQ(SystemScale(nullptr), std::nullopt) << "a bare server says nothing";
    SetRootResources("Xft.dpi:\t192\n");
    EXPECT_EQ(SystemScale(nullptr), 2.0);
    setenv("GDK_SCALE", "3", 1);
    EXPECT_EQ(SystemScale(nullptr), 2.0) << "the resource comes first";
    // With the resource gone, the GDK_SCALE of 3 set above is what remains.
    SetRootResources(nullptr);
    EXPECT_EQ(SystemScale(nullptr), 3.0);
    unsetenv("GDK_SCALE");
}

}  // namespace
