// SPDX-License-Identifier: GPL-3.0-or-later
// The overlay shapes of the drawing surface as whole pixels, in plain C++:
// the pixels that Qt's raster engine, without antialiasing, sets for a
// one-pixel pen's line, a filled convex polygon and a filled ellipse in a
// whole-pixel rectangle. A binding without Qt (the web page) draws the
// overlays from these and shows exactly the pixels the desktop shows.
//
// Each shape is given as runs: run(y, x0, x1) for the pixels x0 <= x < x1 of
// row y, inside a device of width x height pixels (the surface), whatever
// part of it the caller then keeps.
#pragma once

#include <functional>

using OverlayRun = std::function<void(int y, int x0, int x1)>;

// A line of a one-pixel pen with round caps from (x1, y1) to (x2, y2).
void RasterThinLine(double x1, double y1, double x2, double y2, int width, int height,
                    const OverlayRun& run);

// A convex polygon of `count` corners (x, y pairs), filled.
void RasterConvexPolygon(const double* xy, int count, int width, int height, const OverlayRun& run);

// The ellipse filling the rectangle of whole pixels, with no outline pen.
void RasterEllipse(int left, int top, int w, int h, int width, int height, const OverlayRun& run);
