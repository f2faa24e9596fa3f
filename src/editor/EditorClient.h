// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor needs from the instance it belongs to; the plug-in format's
// adapter implements it. Each call runs the instance's matching entry under
// the instance lock, and does nothing where the instance has no such entry.
#pragma once

#include <cstdint>
#include <mutex>

class EditorClient {
public:
    // The instance lock, which the view holds while the drawing section runs.
    virtual std::recursive_mutex& RuntimeMutex() = 0;
    // Whether the instance has a drawing section at all.
    virtual bool HasDrawing() = 0;
    // Runs the drawing section; the caller holds RuntimeMutex().
    virtual void DrawLocked(double width, double height) = 0;
    virtual void Idle() = 0;
    virtual void MouseDown(double x, double y, std::int32_t buttons) = 0;
    virtual void MouseUp(double x, double y) = 0;
    virtual void MouseMove(double x, double y) = 0;
    // Wheel notches (positive away from the user) with the kit's button flags.
    virtual void MouseWheel(double x, double y, double notches, std::int32_t buttons) = 0;
    // The pointer is over the editor no more (it left, or the editor closed).
    virtual void MouseExit() = 0;
    virtual void KeyDown(std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey) = 0;
    virtual void KeyUp(std::int32_t character, std::uint8_t modifier, std::uint8_t virtualKey) = 0;

    // Tells the host of the edits the drawing passes made, in order. Called
    // with no lock held, as the host may call back into the instance.
    virtual void SendEditNotices() = 0;
    // Ends every edit still open (the editor closes in the middle of a drag)
    // and tells the host, like SendEditNotices.
    virtual void EndEdits() = 0;

    // Whether the panel has a control at the point (panel pixels), whose
    // right click is its own; the editor's menu opens elsewhere.
    virtual bool ControlAt(double x, double y) = 0;
    // Sets every parameter to its default; the host hears of each one that
    // changes as a gesture of its own (begin, change, end). Called with no
    // lock held.
    virtual void ResetAllToDefaults() = 0;

    // Asks the host to give the editor's window this size in device pixels
    // (the panel's scale changed); false when the host refuses or cannot.
    // Called with no lock held.
    virtual bool RequestResize(std::int32_t width, std::int32_t height) = 0;

protected:
    ~EditorClient() = default;
};
