// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer routing on the drawing surface.
//
// The surface reports press, move and release with the button (1 left,
// 2 right, anything else for other buttons) and the position in surface
// pixels. The left button's events go to the current tool: the tip drag
// when neither the memo pen nor the line tool is on, else the memo pen or
// the line tool (Form1::CurrentTool).
#include "window/keys.h"
#include "window/main_window.h"

// A press begins an action of the pupil, which its release ends.
void Form1::gamen_MouseDown(int button, double x, double y) {
    OpenAction();
    if (button == kLeftButton) {
        if (SurfaceTool* tool = CurrentTool()) tool->Press(x, y);
    }
    if (button == kRightButton) {
        // Refresh in any mode: the marks come back from the angles as they
        // stand, without recomputing them.
        surface.Clear();
        DrawAngleMarks();
    }
    pointer.lastX = float(x);
    pointer.lastY = float(y);
}

void Form1::gamen_MouseMove(int /*held*/, double x, double y) {
    OverlayCircle& cursor = gamen->Shape1;
    cursor.setLeftTop(x - cursor.width() / 2, y - cursor.height() / 2);
    if (SurfaceTool* tool = CurrentTool()) tool->Move(x, y);
    pointer.lastX = float(x);
    pointer.lastY = float(y);
}

void Form1::gamen_MouseUp(int /*button*/, double x, double y) {
    const Action action(*this);  // with whatever the release runs
    if (SurfaceTool* tool = CurrentTool()) tool->Release(x, y);
    CloseAction();
}

// The press held on the surface ends here as its release would: the tip is
// let go, the stroke ends, the line being drawn is fixed where it stands.
// Whatever changes the tool mode, or opens a dialog that takes the pointer,
// runs this first, so that no drag, stroke or line outlives the mode it
// began in, whether the button's release comes later or never reaches the
// surface.
void Form1::EndPress() {
    const Action action(*this);
    if (SurfaceTool* tool = CurrentTool()) tool->Cancel();
    CloseAction();
}

bool Form1::PressHolds() const {
    const SurfaceTool* tool = CurrentTool();
    return tool && tool->Holds();
}
