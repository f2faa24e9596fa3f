// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in a real X11 window: a private Xvfb server, a parent window
// made here as a host would, then open, paint, mouse input, close and open
// again.
#include "editor/Paint.h"
#include "editor_TestInstance.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Places the editor in a parent window that belongs to the test's own X connection and checks it
// from outside. One server is started for the whole suite, and each test then opens a connection,
// creates the parent and passes its id to open. Input goes in as synthetic button events and
// painting is read back as pixels, while the runtime's fields show what arrived. The editor has a
// connection of its own, so a test must keep calling idle until the expected effect is there.
extern char** environ;

namespace {

// Starts Xvfb on a display number it picks itself (-displayfd) and points
// DISPLAY at it; stops it when done.
class PrivateXServer {
public:
    PrivateXServer() {
        int ready[2];
        if (pipe(ready) != 0) return;
        const std::string fd = std::to_string(ready[1]);
        // -noreset: the server must not restart when the last client leaves,
        // or the next test's connection could arrive in the middle of it.
        std::vector<std::string> arguments{"Xvfb",        "-displayfd", fd,          "-screen", "0",
                                           "1024x768x24", "-noreset",   "-nolisten", "tcp"};
        std::vector<char*> argv;
        // The pointers lead into the strings of arguments, which must stay unchanged until the
        // spawn call has returned.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end has to be closed before reading. If it stayed open
        // and the server quit without sending a number, the read below would wait forever instead
        // of meeting the end of the pipe.
        close(ready[1]);
        if (spawned != 0) {
            // The pid is not specified after a failed spawn, and the destructor signals any
            // positive value.
            pid = -1;
            close(ready[0]);
            return;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        // The pipe ended without a number. The name stays empty, so running() is false, but the
        // pid is kept so that the destructor still collects the process.
        if (number.empty()) return;
        name = ":" + number;
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~PrivateXServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Waits for the process to end, so that no zombie is left behind.
            waitpid(pid, nullptr, 0);
        }
    }
    // A copy would signal and wait for the same process a second time.
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return !name.empty(); }

private:
    pid_t pid = -1;
    std::string name;
};

// Red, green and blue 0, 128, 0 as a 24-bit pixel, 128 being 0x80; it must match the colour in
// PaintGreenSquare.
constexpr unsigned long kGreenPixel = 0x008000;

void PaintGreenSquare(TestRuntime& runtime) {
    PaintSetFillColor(runtime.Surface(), 0, 128, 0, 255);
    PaintRect(runtime.Surface(), 10, 10, 30, 30, 1);
}

class EditorInX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new PrivateXServer; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        if (!server->running()) GTEST_SKIP() << "no X server could be started";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // The host's window the editor goes into.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 400, 0, 0, 0);
        XMapWindow(display, parent);
        // Makes sure the server has created the parent before its id is used over the editor's
        // connection, as requests on two connections have no fixed order.
        XSync(display, False);
        instance.runtime->drawing = PaintGreenSquare;
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when there may be no connection to
        // close.
        if (!display) return;
        // The editor goes first, because destroying the parent would destroy the editor's window
        // along with it.
        if (instance.editor()) instance.editor()->close();
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
    }

    std::vector<Window> editorWindows() {
        XSync(display, False);
        Window root = 0, parentOfParent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(display, parent, &root, &parentOfParent, &children, &count);
        // Copied because Xlib owns the list until XFree. Without children the pointer is null and
        // the count 0, which gives an empty vector.
        std::vector<Window> windows(children, children + count);
        if (children) XFree(children);
        return windows;
    }

    unsigned long pixelOf(Window window, int x, int y) {
        XSync(display, False);
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        // No real result can equal this value, since pixels are cut to 24 bits below.
        if (!image) return ~0ul;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // Lets the editor idle until the condition holds; window events travel
    // between two connections, so they may need more than one idle to arrive.
    template <class Condition>
    bool idleUntil(Condition condition) {
        // At most 200 rounds with a pause of 10 ms, so a condition that never comes true fails
        // after about two seconds. The second check skips the pause once idle has done its work.
        for (int attempt = 0; attempt < 200 && !condition(); ++attempt) {
            instance.editor()->idle();
            if (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    void sendButton(Window window, int type, int x, int y, unsigned int button, unsigned int state) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = button;
        event.xbutton.state = state;
        event.xbutton.same_screen = True;
        XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        XFlush(display);
    }

    static PrivateXServer* server;
    Display* display = nullptr;
    Window parent = 0;
    TestInstance instance;
};

PrivateXServer* EditorInX11::server = nullptr;

TEST_F(EditorInX11, OpensPaintsTakesTheMouseClosesAndOpensAgain) {
    COrvelEditor* editor = instance.editor();
    for (int opening = 1; opening <= 2; ++opening) {
        const int passesBefore = instance.runtime->drawingPasses;
        ASSERT_TRUE(editor->open(reinterpret_cast<void*>(parent))) << "opening " << opening;
        const std::vector<Window> windows = editorWindows();
        ASSERT_EQ(windows.size(), 1u);
        const Window child = windows.front();

        ASSERT_TRUE(idleUntil([&] { return instance.runtime->drawingPasses > passesBefore; }));
        EXPECT_EQ(pixelOf(child, 20, 20), kGreenPixel) << "opening " << opening;

        // The x differs per opening, 101 and then 102, so a value from the first round cannot
        // satisfy the second. Left button 1 plus shift 8 gives the cap of 9.
        sendButton(child, ButtonPress, 100 + opening, 50, Button1, ShiftMask);
        ASSERT_TRUE(idleUntil([&] { return instance.runtime->MouseCap == 9.0; }));
        EXPECT_EQ(instance.runtime->MouseX, 100.0 + opening);
        EXPECT_EQ(instance.runtime->MouseY, 50.0);
        // The state in an X button event is the one just before it, so the release names
        // Button1Mask while the press above does not.
        sendButton(child, ButtonRelease, 120, 60, Button1, Button1Mask | ShiftMask);
        ASSERT_TRUE(idleUntil([&] { return instance.runtime->MouseCap == 0.0; }));
        EXPECT_EQ(instance.runtime->MouseX, 120.0);

        editor->close();
        EXPECT_TRUE(editorWindows().empty()) << "closing removes the editor's window";
    }
}

TEST_F(EditorInX11, HundredOpenCloseCyclesLeaveNothingBehind) {
    COrvelEditor* editor = instance.editor();
    for (int cycle = 1; cycle <= 100; ++cycle) {
        ASSERT_TRUE(editor->open(reinterpret_cast<void*>(parent))) << "cycle " << cycle;
        editor->idle();
        editor->close();
    }
    // Exactly one pass per cycle: the first idle after an opening paints, and neither open nor
    // close adds another.
    EXPECT_EQ(instance.runtime->drawingPasses, 100);
    EXPECT_TRUE(editorWindows().empty());
}

TEST_F(EditorInX11, AParentThatIsNoWindowFailsTheOpen) {
    const Window notAWindow = parent + 0x100000;
    EXPECT_FALSE(instance.editor()->open(reinterpret_cast<void*>(notAWindow)));
    EXPECT_EQ(instance.editor()->getFrame(), nullptr);
    EXPECT_EQ(instance.editor()->getView(), nullptr);
}

}  // namespace
