// SPDX-License-Identifier: GPL-3.0-or-later
// Where a touch selects an option button or ticks a check box. A finger is
// broad and the layout's boxes are 17 pixels high, so each of these
// controls answers anywhere in its own cell: its box, and half of the free
// gap on each side to the control beside it there, or to the client area's
// edge where none is. Along its row the neighbours are the controls whose
// boxes lie mostly level with its own; above and below, those reaching into
// the width its cell takes in its row. Where two boxes overlap, the one on
// top (later in Form1::controls()) keeps its edge, and the other's cell
// stops where it begins.
//
// The cells lie under the controls: a binding that shows them (the page)
// puts each under every control, so that what is drawn, and a touch on
// any control's own box, stay as they are. They are taken from the boxes
// of the layout, the window's own controls (not what lies on the surface).
#pragma once

#include <vector>

#include "window/toolkit.h"

class Form1;

struct TouchCell {
    const Control* control;
    Rect cell;
};

// The cells of every check box and option button of the window, in the
// order of Form1::controls().
std::vector<TouchCell> TouchCells(const Form1& form);
