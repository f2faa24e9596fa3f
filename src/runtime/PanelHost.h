// SPDX-License-Identifier: GPL-3.0-or-later
// What the runtime's panel needs from the format's UI that shows it: where
// edits go, how to ask for a redraw, and the canvas to draw on. The runtime
// declares it; the VST 2.x adapter COrvel implements it for its own editor,
// PreampPanel for every other format's UI.
//
// Threads: all on the UI's thread. Canvas and RepaintEditor are called from
// the drawing and idle sections, with the instance lock held. The edit
// notices are collected during a drawing pass (EditGestures) and delivered
// after the lock is released, so BeginEdit, AutomateParameter and EndEdit,
// unlike the other two, are called with no lock held and may call the host.
#pragma once

#include <cstdint>

class TavrinCanvas;

class PanelHost {
public:
    // A gesture on a parameter is BeginEdit, any number of AutomateParameter
    // calls with the normalised value the instance holds already, then EndEdit.
    virtual void BeginEdit(std::int32_t parameter) = 0;
    virtual void AutomateParameter(std::int32_t parameter, double normalized) = 0;
    virtual void EndEdit(std::int32_t parameter) = 0;

    // A redraw request (false without an open view), and the canvas the
    // drawing section draws on (null without an editor).
    virtual bool RepaintEditor() = 0;
    virtual TavrinCanvas* Canvas() = 0;

protected:
    ~PanelHost() = default;
};
