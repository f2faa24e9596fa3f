// The plug-in's editor: a fixed-size frame in the host's window holding one
// view that hands drawing and input to the runtime through the editor client.
// The editor lives as long as the instance; frame and view only while it is
// open. It owns the instance's paint surface, the runtime's canvas.
#pragma once

#include "editor/PaintSurface.h"
#include "platform/kit/AEffGUIEditor.h"

#include <cstdint>

class COrvelView;
class EditorClient;

class COrvelEditor : public AEffGUIEditor {
public:
    COrvelEditor(AudioEffect* effect, EditorClient* client, std::int32_t width, std::int32_t height);

    // Makes the frame in parentWindow (offscreen when null) and the view in
    // it; false when the window cannot be made.
    bool open(void* parentWindow) override;
    // Releases the frame, which destroys the view.
    void close() override;
    // Lets the runtime ask for a redraw, then lets the frame repaint.
    void idle() override;

    // The view of the open editor; null while closed.
    COrvelView* getView() const { return view; }
    PaintSurface& getSurface() { return surface; }
    std::int32_t getWidth() const { return width; }
    std::int32_t getHeight() const { return height; }

private:
    EditorClient* client;
    PaintSurface surface;
    COrvelView* view = nullptr;
    std::int32_t width;
    std::int32_t height;
};
