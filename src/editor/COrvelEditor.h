// The plug-in's editor: a frame in the host's window holding one view that
// hands drawing and input to the runtime through the editor client. The
// editor lives as long as the instance; frame and view only while it is open.
// It owns the instance's paint surface, the runtime's canvas.
//
// The panel keeps its size in panel pixels (width x height); the window is
// that times the scale, which comes from the user's choice, the host, the
// system or 100 % (see PanelScale.h).
//
// A right click away from the panel's controls opens the editor's menu:
// "Size" with the scales to choose from, "Reset all to defaults", and the
// sections others add.
#pragma once

#include "editor/PaintSurface.h"
#include "editor/PanelMenu.h"
#include "editor/PanelScale.h"
#include "platform/kit/AEffGUIEditor.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

class COrvelView;
class EditorClient;

class COrvelEditor : public AEffGUIEditor {
public:
    COrvelEditor(AudioEffect* effect, EditorClient* client, std::int32_t width, std::int32_t height);

    // The window's size in device pixels at the scale the sources give now.
    bool getRect(vst2::ERect** rectOut) override;
    // Makes the frame in parentWindow (offscreen when null) and the view in
    // it; false when the window cannot be made.
    bool open(void* parentWindow) override;
    // Releases the frame, which destroys the view.
    void close() override;
    // Lets the runtime ask for a redraw, then lets the frame repaint.
    void idle() override;

    // The scale the host asks for; an open editor takes it at once unless
    // the user chose one.
    void setHostScale(double scale);
    // The user's choice: kept in the settings file for every instance and
    // session, and taken by this editor at once.
    void chooseScale(double scale);
    // Where the user's choice is read and written; empty for nowhere (tests
    // and offscreen renderings). DefaultScaleSettingFile() unless set.
    void setScaleSettingFile(std::filesystem::path file);
    // Whether the desktop's scale is asked (on unless turned off for
    // renderings that must not depend on the machine).
    void setSystemScaleEnabled(bool enabled);

    // Adds a section to the menu; the function makes it each time the menu
    // opens, so that it can show the current state.
    void addMenuSection(std::function<PanelMenuSection()> section);
    // The menu's sections as they are now.
    std::vector<PanelMenuSection> menuSections();
    // The menu of the open editor; null while closed.
    PanelMenu* getMenu() const { return menu; }

    // The view of the open editor; null while closed.
    COrvelView* getView() const { return view; }
    PaintSurface& getSurface() { return surface; }
    // The panel's size in panel pixels.
    std::int32_t getWidth() const { return width; }
    std::int32_t getHeight() const { return height; }
    // Device pixels per panel pixel: the open window's, or the one the next
    // open will take.
    double getScale() const { return scale; }

private:
    // Reads the user's choice and (once) the system's scale into the sources
    // and answers the scale they give.
    double resolveScale();
    // Takes a new scale: a closed editor only notes it; an open one asks the
    // host for the new size and keeps its size when the host refuses.
    void applyScale(double newScale);
    void updateRect();

    EditorClient* client;
    PaintSurface surface;
    COrvelView* view = nullptr;
    PanelMenu* menu = nullptr;
    std::vector<std::function<PanelMenuSection()>> addedSections;
    std::int32_t width;
    std::int32_t height;
    double scale = kSmallestPanelScale;
    PanelScaleSources sources;
    std::filesystem::path settingFile;
    bool systemScaleEnabled = true;
    bool systemScaleAsked = false;
};
