// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a segment to a box: plain C++, no toolkit. Every drawing of a
// segment, on the image and above it, cuts with this one helper before it
// turns coordinates into whole pixels.
#pragma once

// A box of doubles in pixel coordinates for cutting segments, closed on
// every side: it holds the points with x0 <= x <= x1 and y0 <= y <= y1.
// (The whole pixels of an image or a screen are a Rect, canvas/rect.h.)
struct ClosedBox {
    double x0, y0, x1, y1;
};

inline bool InsideBox(double x, double y, const ClosedBox& box) {
    return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
}

// Cuts the segment (x0,y0)-(x1,y1) to `box` (Cohen-Sutherland). Returns
// false, leaving the ends as they were, if nothing of it lies inside or a
// coordinate is not finite. An end inside the box is left exactly as it
// was; an end outside moves onto the side it crosses, taking that side's
// coordinate exactly. The work is in long double, so that ends as far apart
// as -1e308 and 1e308 neither overflow nor lose the visible part.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const ClosedBox& box);
