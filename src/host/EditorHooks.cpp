// SPDX-License-Identifier: GPL-3.0-or-later
// The editor services the adapter and the runtime call.
#include "editor/COrvelEditor.h"
#include "editor/COrvelView.h"
#include "host/COrvel.h"
#include "host/EditorSize.h"
#include "host/HostServices.h"

namespace {

// The cast gives null for a missing editor as well as for one of another type, so the functions
// below need a single check for both.
COrvelEditor* EditorOf(COrvel* adapter) {
    return adapter ? dynamic_cast<COrvelEditor*>(adapter->getEditor()) : nullptr;
}

}  // namespace

bool HostCreateEditor(COrvel* adapter, std::int32_t width, std::int32_t height) {
    // An adapter that already has an editor is refused, so a second call cannot replace the one in
    // use.
    if (!adapter || adapter->getEditor()) return false;
    // The base takes ownership and marks the effect as having an editor.
    adapter->setEditor(new COrvelEditor(adapter, adapter, width, height));
    return true;
}

bool HostRepaintEditor(COrvel* adapter) {
    COrvelEditor* editor = EditorOf(adapter);
    // An editor can exist without a view; there is then nothing to invalidate and the answer is
    // false.
    if (!editor || !editor->getView()) return false;
    editor->getView()->invalidRect(editor->getView()->getBounds());
    return true;
}

bool HostSetEditorScale(COrvel* adapter, double scale) {
    COrvelEditor* editor = EditorOf(adapter);
    if (!editor) return false;
    editor->getWindow().SetHostScale(scale);
    return true;
}

TavrinCanvas* EditorCanvas(COrvel* adapter) {
    COrvelEditor* editor = EditorOf(adapter);
    return editor ? &editor->getSurface() : nullptr;
}

bool EditorSize(COrvel* adapter, std::int32_t& width, std::int32_t& height) {
    const COrvelEditor* editor = EditorOf(adapter);
    if (!editor) return false;
    // Both outputs are written only on this path; after a false answer they still hold the
    // caller's values.
    width = editor->getWidth();
    height = editor->getHeight();
    return true;
}
