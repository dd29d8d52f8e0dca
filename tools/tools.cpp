// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tools.h"

#include <memory>

#include "tools/line_tool.h"
#include "tools/memo_pen.h"
#include "tools/tip_drag.h"
#include "window/main_window.h"

void InstallTools(Form1& form) {
    form.InstallTool(ToolKind::TipDrag, std::make_unique<TipDragTool>(form));
    form.InstallTool(ToolKind::Line, std::make_unique<LineTool>(form));
    form.InstallTool(ToolKind::Memo, std::make_unique<MemoPenTool>(form));
}
