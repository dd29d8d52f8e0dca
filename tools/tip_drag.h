// SPDX-License-Identifier: GPL-3.0-or-later
// Tip-drag mode's tool: a press grabs the tip under it, each move drags it
// by the pointer's displacement, the release lets it go. Its state is the
// window's PointerState (the tip held, dragVertex).
#pragma once

#include <memory>

#include "window/tool.h"

class Form1;

std::unique_ptr<SurfaceTool> MakeTipDragTool(Form1& form);

// Tip number `tipNumber` (1..5 for A..E, as dragVertex and keyTip hold it)
// moves by the displacement from the pointer's last position to (x, y), its
// letter and its two edges with it; the surface is cleared unless
// "nonClear" is ticked, and the readouts and marks follow. The arrow keys
// take the same step (tools/keyboard.cpp).
void DragStep(Form1& form, int tipNumber, double x, double y);
