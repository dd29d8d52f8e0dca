// SPDX-License-Identifier: GPL-3.0-or-later
// The window's state variables, grouped by the subsystem that owns each.
#pragma once

#include <cstdint>

// Tip dragging and pointer routing (tools/pointer.cpp).
struct PointerState {
    std::int16_t dragVertex = 0;  // 0 none, 1..5 for A..E
    float lastX = 0, lastY = 0;   // pointer at the latest press or move
};

// The straight-line tool (tools/line_tool.cpp).
struct LineToolState {
    int lineMode = 0;
    int lineDragging = 0;
    int lineSlot = 0;   // 1..6, 0 none
    int lineColor = 0;  // palette index
};

// The memo pen and eraser (tools/memo_pen.cpp).
struct MemoState {
    int memoMode = 0;
    int penDown = 0;
    int memoColor = 0;  // palette index
};

// The grid overlay (tools/grid.cpp).
struct GridState {
    int gridShown = 0;
};

// The readout toggles (window/readout_toggles.cpp).
struct ReadoutState {
    int anglesShown = 0;
    int totalShown = 0;
};

// Keyboard control of the surface (tools/keyboard.cpp).
struct KeyboardState {
    int keyTip = 0;  // tip the arrow keys move: 0 none, 1..5 for A..E
};

// A free straight-line slot's line is parked with both ends at this x,
// right of the 846-pixel surface.
inline constexpr double kParkedX = 1000;
