// SPDX-License-Identifier: GPL-3.0-or-later
// A tool of the drawing surface: what the left button's press, its moves
// and its release do while the tool is current, and how a press that is
// held ends early. A tool is a plain object with these hooks; Form1 holds
// one per mode and hands the surface's events to the current one. The
// tools themselves are made in tools/ (tools/tools.h) and installed by the
// binding before start-up.
#pragma once

class SurfaceTool {
public:
    SurfaceTool() = default;
    SurfaceTool(const SurfaceTool&) = delete;
    SurfaceTool& operator=(const SurfaceTool&) = delete;
    virtual ~SurfaceTool() = default;

    // The left button goes down, moves (held or not) and comes up, in
    // surface pixels. The pointer's last position (Form1::pointer) is still
    // the one before this event.
    virtual void Press(double x, double y) = 0;
    virtual void Move(double x, double y) = 0;
    virtual void Release(double x, double y) = 0;
    // The press held ends where it stands, as its release would: the mode
    // changes, or a dialog takes the pointer.
    virtual void Cancel() = 0;
    // Whether the press holds something: a tip, a stroke, a line.
    virtual bool Holds() const = 0;
};

// The surface's tools, one for each mode.
enum class ToolKind { TipDrag, Line, Memo };
inline constexpr int kToolKinds = 3;
