// SPDX-License-Identifier: GPL-3.0-or-later
// The layout has one size in its own pixels; the window that shows it may
// have another (maximised, full screen, or opened on a screen smaller than
// the layout). The window then shows the whole layout scaled uniformly to
// fit, centred, and every pointer position is taken back to the layout
// pixel under it. This is that arithmetic, in window pixels (the toolkit's
// logical pixels) and layout pixels, without any toolkit.
#pragma once

#include "canvas/rect.h"

struct FitSize {
    int width = 0, height = 0;
};

struct FitPoint {
    int x = 0, y = 0;
};

// How a layout of `layout` size lies in a window.
struct ViewFit {
    FitSize layout;
    double scale = 1;             // window pixels per layout pixel
    double left = 0, top = 0;     // the layout's top-left corner in the window
    // The window has the layout's size: the layout is shown as it is, with
    // no scale and no offset.
    bool natural = true;
};

// The fit of `layout` in a window of `window` size. The scale is the
// largest at which the whole layout shows, the same on both axes; the
// layout is centred, its corner on a whole device pixel of a screen with
// `devicePixelRatio` device pixels per window pixel. An empty window or
// layout gives the natural fit.
ViewFit FitLayout(FitSize layout, FitSize window, double devicePixelRatio);

// The layout pixel under the window point (x, y): the nearest whole layout
// pixel to the point taken back through the fit. Points outside the
// layout's picture map outside the layout, as at the natural size.
FitPoint ToLayout(const ViewFit& fit, double x, double y);

// The window pixels that show the layout rectangle `r`: every window pixel
// that any part of `r` reaches.
Rect ToWindow(const ViewFit& fit, const Rect& r);

// The size the window opens with on a screen whose free area is `available`:
// the layout's own size when it fits there, else the largest size of the
// layout's proportions that does (never empty).
FitSize OpeningSize(FitSize layout, FitSize available);
