// The plug-in's editor: a fixed-size frame in the host's window holding one
// view that hands drawing and input to the runtime through the adapter. The
// editor lives as long as the adapter; frame and view only while it is open.
#pragma once

#include "platform/kit/AEffGUIEditor.h"

#include <cstdint>

class COrvel;
class COrvelView;

class COrvelEditor : public AEffGUIEditor {
public:
    COrvelEditor(COrvel* adapter, std::int32_t width, std::int32_t height);

    // Makes the frame in parentWindow (offscreen when null) and the view in
    // it; false when the window cannot be made.
    bool open(void* parentWindow) override;
    // Releases the frame, which destroys the view.
    void close() override;
    // Lets the runtime ask for a redraw, then lets the frame repaint.
    void idle() override;

    COrvel* getAdapter() const { return adapter; }
    // The view of the open editor; null while closed.
    COrvelView* getView() const { return view; }
    std::int32_t getWidth() const { return width; }
    std::int32_t getHeight() const { return height; }

private:
    COrvel* adapter;
    COrvelView* view = nullptr;
    std::int32_t width;
    std::int32_t height;
};
