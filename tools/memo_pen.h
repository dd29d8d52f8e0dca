// SPDX-License-Identifier: GPL-3.0-or-later
// Memo mode's tool, the memo pen and eraser: freehand strokes on the
// surface image, in the pen's color and the surface's pen width, one
// segment per move while the button is down. The erasers paint white. Its
// state is the window's MemoState; its pens are Option1's
// (window/tool_options.h, kMemoPens).
#pragma once

#include <memory>

#include "window/tool.h"
#include "window/tool_options.h"

class Form1;

std::unique_ptr<SurfaceTool> MakeMemoPenTool(Form1& form);
