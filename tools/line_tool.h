// SPDX-License-Identifier: GPL-3.0-or-later
// Line mode's tool: up to six straight lines in five colors, each in a
// slot with an overlay line Line4(k-1) and a numbered box Check1(k-1). A
// press starts a line in the first free slot, each move takes its second
// end along, the release fixes it and ticks its box. Its state is the
// window's LineToolState; its colors are Option2's (window/tool_options.h).
#pragma once

#include "window/tool.h"

class Form1;

class LineTool : public SurfaceTool {
public:
    explicit LineTool(Form1& form) : form_(form) {}
    void Press(double x, double y) override;
    void Move(double x, double y) override;
    void Release(double x, double y) override;
    void Cancel() override;

private:
    Form1& form_;
};
