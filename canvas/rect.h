// SPDX-License-Identifier: GPL-3.0-or-later
// The one rectangle of whole pixels, for the canvas and every floor above
// it: the changed tiles of an image, the repaint runs of the surface, the
// places of the window's controls.
#pragma once

// The pixels (x, y) with left <= x < left + width and top <= y < top + height:
// (left, top) is its first pixel, endX() and endY() lie one past its last
// column and row. Empty when either size is 0 or less.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;

    // The rectangle from (x0, y0) up to, not including, (x1, y1).
    static Rect FromEnds(int x0, int y0, int x1, int y1) { return {x0, y0, x1 - x0, y1 - y0}; }

    int endX() const { return left + width; }
    int endY() const { return top + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(int x, int y) const { return x >= left && x < endX() && y >= top && y < endY(); }
    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
    // The edges moved: dl and dr added to the left and right ones, dt and db
    // to the top and bottom ones (adjusted(-1, -1, 1, 1) is one pixel larger
    // all round).
    Rect adjusted(int dl, int dt, int dr, int db) const {
        return {left + dl, top + dt, width - dl + dr, height - dt + db};
    }
};
