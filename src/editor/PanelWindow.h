// SPDX-License-Identifier: GPL-3.0-or-later
// A window showing the panel that knows no plug-in format: in a host's
// window, as a top-level window of its own, or offscreen. It holds the frame,
// the panel's view and the paint surface (the runtime's canvas) while open,
// and hands drawing and input to the editor client. Every format's editor
// and the standalone program open the panel through it.
//
// The panel keeps its size in panel pixels (Width x Height), below the bar
// when the owner gives it one (SetBar; PanelTop() panel pixels high); the
// window is that times the scale, which comes from the user's choice, the host, the
// system or 100 % (see PanelScale.h). A right click away from the panel's
// controls opens the panel's menu: "Size" with the scales to choose from
// and "Automatic", "Reset all to defaults", and the sections others add.
//
// Threads: every call on the UI thread. Idle lets the window handle its
// events, repaint what is marked, and then tells the client to deliver the
// edits the pass made, with no lock held.
#pragma once

#include "editor/PaintSurface.h"
#include "editor/PanelBar.h"
#include "editor/PanelMenu.h"
#include "editor/PanelMessage.h"
#include "editor/PanelScale.h"
#include "editor/PanelTextField.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFrame;
class COrvelView;
class EditorClient;

class PanelWindow {
public:
    // The panel's size in pixels; the client is not owned.
    PanelWindow(EditorClient* client, std::int32_t width, std::int32_t height);
    // Releases an open window without calling the client.
    ~PanelWindow();
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    // Opens the panel in parentWindow (an X11 Window id on Linux, an HWND on
    // Windows; offscreen when null); false when the window cannot be made.
    // An open window is closed first.
    bool OpenIn(void* parentWindow);
    // Opens a top-level window with the title, with room below the panel for
    // views of the caller's own (added to Frame()); false when it cannot be made.
    bool OpenTopLevel(const std::string& title, std::int32_t roomBelow = 0);
    // Closes the window; a drag the closing cuts short ends its edit.
    void Close();
    bool IsOpen() const { return frame != nullptr; }
    // The user closed a top-level window; the owner decides when to Close.
    bool CloseRequested() const;

    // Handles waiting window events, repaints what is marked, then lets the
    // client deliver the edits.
    void Idle();
    // Marks the panel for repainting; false while closed.
    bool Repaint();

    // For hosts that run the event loop: a descriptor that becomes readable
    // when events wait (X11), -1 where there is none, and how often Idle
    // should run anyway for the panel's animations and redraws.
    int EventDescriptor() const;
    static constexpr std::int32_t TimerIntervalMs = 16;

    // Hides or shows the open window (for hosts that keep a hidden editor).
    void SetVisible(bool visible);

    // The window system's handle of the window (0 offscreen or closed).
    std::uintptr_t NativeWindow() const;
    CFrame* Frame() const { return frame; }
    COrvelView* View() const { return view; }
    PaintSurface& Surface() { return surface; }
    // The panel's size in panel pixels.
    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }
    // Puts the bar above the panel, showing and driving model, from the next
    // open on (the window's height grows by the bar's).
    void SetBar(std::unique_ptr<PanelBarModel> model);
    // Where the panel starts below the bar, in panel pixels (0 without one):
    // the panel's own coordinates are the frame's less this.
    std::int32_t PanelTop() const;
    // The bar of the open window; null while closed or without one.
    PanelBar* Bar() const { return bar; }

    // Device pixels per panel pixel: the open window's, or the one the next
    // open takes (as the sources give it when last asked).
    double Scale() const { return scale; }
    // The window's size in device pixels at that scale, the bar included.
    std::int32_t DeviceWidth() const;
    std::int32_t DeviceHeight() const;
    // Asks the sources again (the user's file, the system once); a closed
    // window only, an open one keeps the size it has.
    void RefreshScale();
    // The scale the host asks for; an open window takes it at once unless
    // the user chose one. A host that resizes its window itself after
    // telling the scale (CLAP asks for the size next) is not asked to.
    void SetHostScale(double hostScale, bool hostResizes = false);
    // The user's choice: taken by this window at once, and kept in the
    // settings file for every instance and session once the window has the
    // size (a size the host refuses is not kept).
    void ChooseScale(double chosen);
    // The user gives the choice up: the scale follows the host or the system
    // again, and the settings file keeps no choice.
    void ChooseAutomaticScale();
    // Where the user's choice is read and written; empty for nowhere (tests
    // and offscreen renderings). DefaultScaleSettingFile() unless set.
    void SetScaleSettingFile(std::filesystem::path file);
    // Whether the desktop's scale is asked (on unless turned off for
    // renderings that must not depend on the machine).
    void SetSystemScaleEnabled(bool enabled);

    // Adds a section to the menu; the function makes it each time the menu
    // opens, so that it can show the current state.
    void AddMenuSection(std::function<PanelMenuSection()> section);
    // The menu's sections as they are now.
    std::vector<PanelMenuSection> MenuSections();
    // The "Size" section alone, as the bar's size button opens it.
    PanelMenuSection SizeSection();
    // The menu of the open window; null while closed.
    PanelMenu* Menu() const { return menu; }

    // Asks for a line of text over the panel (see PanelTextField); the offer
    // runs at an idle. False while closed.
    bool AskText(std::string title, std::string text, PanelTextField::Offer offer);
    // The text field of the open window; null while closed.
    PanelTextField* TextField() const { return textField; }

    // Shows a message over the panel (see PanelMessage); false while closed.
    bool ShowMessage(std::string title, std::string text);
    // The message view of the open window; null while closed.
    PanelMessage* Message() const { return message; }

    // Work of the owner's that waits on something outside the window (a
    // file dialog's answer): idle runs at every Idle, before the panel's
    // own; closed runs when the window closes, so that nothing it started
    // outlives the editor.
    void AddIdleTask(std::function<void()> idle, std::function<void()> closed);

private:
    // Puts the panel's view and menu into a frame just made; false (and
    // closed) when the frame has no window.
    bool Populate();
    // Reads the user's choice and (once) the system's scale into the sources
    // and answers the scale they give.
    double ResolveScale(void* parentWindow);
    // Takes a new scale: a closed window only notes it; one in a host's
    // window asks the host for the new size (unless the host resizes of its
    // own accord) and keeps its size when the host refuses. True when the
    // window has the new scale.
    bool ApplyScale(double newScale, bool hostResizes = false);

    EditorClient* client;
    PaintSurface surface;
    CFrame* frame = nullptr;
    COrvelView* view = nullptr;
    PanelMenu* menu = nullptr;
    PanelTextField* textField = nullptr;
    PanelMessage* message = nullptr;
    PanelBar* bar = nullptr;
    std::unique_ptr<PanelBarModel> barModel;
    std::vector<std::function<PanelMenuSection()>> addedSections;
    struct IdleTask {
        std::function<void()> idle;
        std::function<void()> closed;
    };
    std::vector<IdleTask> idleTasks;
    std::int32_t width;
    std::int32_t height;
    bool topLevel = false;
    double scale = kSmallestPanelScale;
    PanelScaleSources sources;
    std::filesystem::path settingFile;
    bool systemScaleEnabled = true;
    bool systemScaleAsked = false;
};
