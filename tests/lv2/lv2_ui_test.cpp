// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 UI as a host embeds it: the panel is a 704x272 child of the host's
// window (twice that when the host's ui:scaleFactor option says 2), asks for
// that size (in a GTK 3 host's pixels under GDK_SCALE), follows the host's
// control values without echoing them back, and a knob drag reaches the host
// through the write function inside a touch gesture. Runs against a private X server, with no user settings.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

// Before Xlib, whose None macro would rename the parameter table's enumerators.
#include "lv2/Lv2Identity.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/ui/ui.h>

#include "ScratchDirectory.h"
#include "X11PointerEvent.h"
#include "XvfbServer.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <string>

namespace {

// Control ports are counted from kFirstControl, so this is the third control, the one the knob
// test drags and checks in every recorded write.
constexpr std::uint32_t kGainPort = lv2glue::kFirstControl + 2;

// What the UI told its host.
struct HostRecord {
    std::vector<std::pair<std::uint32_t, float>> writes;
    // True marks the start of a touch and false its end, in the order the UI reported them.
    std::vector<std::pair<std::uint32_t, bool>> touches;
    std::vector<std::pair<int, int>> sizes;
};

// The controller is the HostRecord pointer given to instantiate, handed back unchanged. Format 0
// is LV2's plain float protocol, so the size has to be that of one float before the buffer is
// read; a write that fails either check is reported and not recorded.
void recordWrite(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    ASSERT_EQ(format, 0u);
    ASSERT_EQ(size, sizeof(float));
    static_cast<HostRecord*>(controller)->writes.emplace_back(port, *static_cast<const float*>(buffer));
}

void recordTouch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
    static_cast<HostRecord*>(handle)->touches.emplace_back(port, grabbed);
}

int recordSize(LV2UI_Feature_Handle handle, int width, int height) {
    static_cast<HostRecord*>(handle)->sizes.emplace_back(width, height);
    // Zero tells the UI that the host accepted the size.
    return 0;
}

// A URID map that numbers URIs from 1 in the order they are asked.
LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
    auto& uris = *static_cast<std::vector<std::string>*>(handle);
    // A URI asked for again has to get the number it got before, since the UI compares its own
    // mapped ids with those in the options. Numbers start at 1 because LV2 reserves 0 for a failed
    // mapping.
    for (std::size_t i = 0; i < uris.size(); ++i)
        if (uris[i] == uri) return static_cast<LV2_URID>(i + 1);
    uris.emplace_back(uri);
    return static_cast<LV2_URID>(uris.size());
}

class Lv2UiInX11 : public ::testing::Test {
protected:
    // The order matters: server, environment, parent window, library, features, instance. A skip
    // or failed assertion leaves this function early, and the members not reached yet stay null
    // for TearDown to check.
    void SetUp() override {
        if (!server.ok()) {
            GTEST_SKIP() << "no Xvfb to run the UI against";
        }
        // Both variables are set before the library is loaded, so that code reading them on load
        // or in instantiate already sees the private server and the empty settings directory.
        setenv("DISPLAY", server.displayName().c_str(), 1);
        setenv("XDG_CONFIG_HOME", settings.path().string().c_str(), 1);
        display = XOpenDisplay(server.displayName().c_str());
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 400, 0, 0, 0);
        XMapWindow(display, parent);
        // Xlib buffers requests; the round trip makes sure the server has created the parent
        // before the UI, possibly on a connection of its own, makes a child of it.
        XSync(display, False);

        // RTLD_NOW resolves every function symbol here, so a missing one fails with dlerror's text
        // instead of in the middle of a test.
        library = dlopen(GROMBLER_LV2_UI, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        const auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
        ASSERT_NE(entry, nullptr);
        descriptor = entry(0);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_STREQ(descriptor->URI, lv2glue::kUiUri);
        idle = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
        ASSERT_NE(idle, nullptr);

        // The parent feature carries the window id itself in the data pointer, while the other
        // features point to structures.
        parentFeature = LV2_Feature{LV2_UI__parent, reinterpret_cast<void*>(parent)};
        touchFeature = LV2_Feature{LV2_UI__touch, &touch};
        resizeFeature = LV2_Feature{LV2_UI__resize, &resize};
        mapFeature = LV2_Feature{LV2_URID__map, &map};
        std::vector<const LV2_Feature*> features{&parentFeature, &touchFeature, &resizeFeature, &mapFeature};
        if (hostScale > 0) {
            // The option stores only a pointer to its value, so the value lives in the fixture and
            // not in a local variable.
            scaleValue = hostScale;
            // With nothing mapped yet, the scale factor URI becomes 1 and the float type 2; the UI
            // gets the same numbers when it maps them through mapFeature. The zeroed entry after
            // it ends the list.
            options = {LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, mapUri(&uris, LV2_UI__scaleFactor), sizeof(float),
                                          mapUri(&uris, LV2_ATOM__Float), &scaleValue},
                       LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
            optionsFeature = LV2_Feature{LV2_OPTIONS__options, options.data()};
            features.push_back(&optionsFeature);
        }
        // LV2 feature arrays have no count; the null pointer ends them.
        features.push_back(nullptr);
        handle = descriptor->instantiate(descriptor, lv2glue::kPluginUri, GROMBLER_LV2_BUNDLE, recordWrite, &host,
                                         &widget, features.data());
        ASSERT_NE(handle, nullptr);
    }

    // The instance goes first, as its cleanup code and the descriptor live in the library, and the
    // library is closed only after that. The display closes last, because closing it destroys the
    // parent window the panel sits in.
    void TearDown() override {
        if (handle != nullptr) {
            descriptor->cleanup(handle);
        }
        if (library != nullptr) {
            dlclose(library);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    void setPort(std::uint32_t port, float value) { descriptor->port_event(handle, port, sizeof value, 0, &value); }

    // Idles the UI as a host does until the condition holds (or two seconds pass).
    bool idleUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 200; ++i) {
            // A nonzero result would mean that the UI has closed, which no test here asks for.
            EXPECT_EQ(idle->idle(handle), 0);
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look, since the condition may have come true during the final sleep.
        return condition();
    }

    void idleFor(int milliseconds) {
        // The elapsed time serves as the condition, so the UI keeps being idled while waiting. The
        // 200 rounds of idleUntil still bound it: a wait much beyond two seconds would end early.
        idleUntil([start = std::chrono::steady_clock::now(), milliseconds] {
            return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(milliseconds);
        });
    }

    // For an X11 UI the widget that instantiate fills in is the window id, not a pointer to one.
    Window panel() const { return static_cast<Window>(reinterpret_cast<std::uintptr_t>(widget)); }

    void send(int type, int x, int y, unsigned int state) { SendPointerEvent(display, panel(), type, x, y, state); }

    // The host's ui:scaleFactor, when above 0.
    float hostScale = 0;

    ScratchDirectory settings;
    XvfbServer server;
    Display* display = nullptr;
    Window parent = 0;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
    HostRecord host;
    LV2UI_Touch touch{&host, recordTouch};
    LV2UI_Resize resize{&host, recordSize};
    std::vector<std::string> uris;
    LV2_URID_Map map{&uris, mapUri};
    float scaleValue = 0;
    std::vector<LV2_Options_Option> options;
    LV2_Feature parentFeature{}, touchFeature{}, resizeFeature{}, mapFeature{}, optionsFeature{};
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle handle = nullptr;
};

TEST_F(Lv2UiInX11, PanelIsAFixedSizeChildOfTheHostsWindow) {
    ASSERT_NE(panel(), 0u);
    Window root = 0, parentOfPanel = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    ASSERT_TRUE(XQueryTree(display, panel(), &root, &parentOfPanel, &children, &count));
    if (children != nullptr) {
        XFree(children);
    }
    EXPECT_EQ(parentOfPanel, parent);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, panel(), &attributes));
    EXPECT_EQ(attributes.width, lv2glue::kUiWidth);
    // The bar (32 pixels) above the panel.
    EXPECT_EQ(attributes.height, 32 + lv2glue::kUiHeight);
    EXPECT_EQ(host.sizes, (std::vector<std::pair<int, int>>{{704, 304}}));
}

class Lv2UiAtHostScale : public Lv2UiInX11 {
protected:
    void SetUp() override {
        // The base SetUp reads this when it builds the feature list, so it has to be set before
        // that call.
        hostScale = 2.0f;
        Lv2UiInX11::SetUp();
    }
};

TEST_F(Lv2UiAtHostScale, OpensAtTheHostsScaleFactorAndAsksForThatSize) {
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, panel(), &attributes));
    EXPECT_EQ(attributes.width, 2 * lv2glue::kUiWidth);
    EXPECT_EQ(attributes.height, 2 * (32 + lv2glue::kUiHeight));
    EXPECT_EQ(host.sizes, (std::vector<std::pair<int, int>>{{1408, 608}}));
}

// jalv: a GTK 3 host (GTK 3 loaded in the process) under GDK_SCALE, which
// counts every size it is told in GDK_SCALE device pixels.
class Lv2UiInAGtk3HostUnderGdkScale : public Lv2UiInX11 {
protected:
    void SetUp() override {
        // Loaded as the host has it; nothing of it is called.
        if (dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_LOCAL) == nullptr) GTEST_SKIP() << "GTK 3 is not installed";
        setenv("GDK_SCALE", "2", 1);
        Lv2UiInX11::SetUp();
    }
    void TearDown() override {
        Lv2UiInX11::TearDown();
        unsetenv("GDK_SCALE");
    }
};

TEST_F(Lv2UiInAGtk3HostUnderGdkScale, DrawsAtTheScaleAndGivesItsSizeInTheHostsPixels) {
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, panel(), &attributes));
    EXPECT_EQ(attributes.width, 2 * lv2glue::kUiWidth);
    EXPECT_EQ(attributes.height, 2 * (32 + lv2glue::kUiHeight));
    // ui:resize and the size hints agree, both in the host's pixels.
    EXPECT_EQ(host.sizes, (std::vector<std::pair<int, int>>{{704, 304}}));
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, panel(), &hints, &supplied));
    EXPECT_EQ(std::make_pair(hints.min_width, hints.min_height), std::make_pair(704, 304));
    EXPECT_EQ(std::make_pair(hints.max_width, hints.max_height), std::make_pair(704, 304));
}

TEST_F(Lv2UiInX11, HostValuesAreShownNotEchoed) {
    setPort(kGainPort, 0.5f);
    setPort(lv2glue::kFirstControl + 9, 1.0f);
    setPort(lv2glue::kLatencyPort, 3.0f);
    // An echo might be sent from a later idle call rather than from port_event, so the UI gets
    // time to produce one.
    idleFor(200);
    EXPECT_TRUE(host.writes.empty());
    EXPECT_TRUE(host.touches.empty());
}

TEST_F(Lv2UiInX11, KnobDragWritesTheControlInsideATouchGesture) {
    setPort(kGainPort, 0.5f);
    idleFor(100);
    // The Gain knob's centre; dragging down lowers it.
    send(ButtonPress, 248, 200, 0);
    idleFor(100);
    send(MotionNotify, 248, 250, Button1Mask);
    // Waiting before the release shows that the motion itself produces a write, not the end of the
    // drag.
    ASSERT_TRUE(idleUntil([&] { return !host.writes.empty(); }));
    send(ButtonRelease, 248, 250, Button1Mask);
    ASSERT_TRUE(idleUntil([&] { return !host.touches.empty() && !host.touches.back().second; }));

    ASSERT_FALSE(host.writes.empty());
    for (const auto& [port, value] : host.writes) {
        EXPECT_EQ(port, kGainPort);
        EXPECT_LT(value, 0.5f);
        // The drag of 50 pixels down from 0.5 has to lower the value without going below 0.1.
        EXPECT_GE(value, 0.1f);
    }
    EXPECT_EQ(host.touches.front(), std::make_pair(kGainPort, true));
    EXPECT_EQ(host.touches.back(), std::make_pair(kGainPort, false));
    // Exactly one grab and one release: a gesture restarted during the motion would add entries.
    EXPECT_EQ(host.touches.size(), 2u);
}

}  // namespace
