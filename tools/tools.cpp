// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tools.h"

#include "tools/line_tool.h"
#include "tools/memo_pen.h"
#include "tools/tip_drag.h"
#include "window/main_window.h"

// Each tool holds only references into `form`, where the drag, line and stroke state lives, so
// `form` must outlive them.
void InstallTools(Form1& form) {
    form.InstallTool(ToolKind::TipDrag, MakeTipDragTool(form));
    form.InstallTool(ToolKind::Line, MakeLineTool(form));
    form.InstallTool(ToolKind::Memo, MakeMemoPenTool(form));
}
