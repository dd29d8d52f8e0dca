// SPDX-License-Identifier: GPL-3.0-or-later
// Line mode's tool: up to six straight lines in five colors, each in a
// slot with an overlay line Line4(k-1) and a numbered box Check1(k-1). A
// press starts a line in the first free slot, each move takes its second
// end along, the release fixes it and ticks its box. Its state is the
// window's LineToolState; its colors are Option2's (window/tool_options.h).
#pragma once

#include <memory>

#include "window/tool.h"

class Form1;

std::unique_ptr<SurfaceTool> MakeLineTool(Form1& form);
