// SPDX-License-Identifier: GPL-3.0-or-later
// Everything of the window that an undo must put back, taken at one moment
// and compared: every control's state as a binding sees it (captions,
// readouts, places, ticks, selections, enabled, bold), the star, every
// overlay line, the eraser cursor's size and visibility, the window's state
// variables, the surface's pen and every pixel of the image. Not taken:
// where the pointer last was (the last position and the eraser cursor's
// place follow the pointer, not the work) and what assistive technology
// was told.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "headless/control_state.h"
#include "tests/support/pixel_scan.h"
#include "tests/support/window_invariants.h"
#include "window/main_window.h"

// Every control of the window with its name, told once.
struct StateControls {
    explicit StateControls(const Form1& f) {
        for (const auto& [control, name] : NamedControls(f)) {
            typed.push_back(Typed(*control));
            names.push_back(name);
        }
    }
    std::vector<TypedControl> typed;
    std::vector<std::string> names;
};

struct WholeState {
    std::vector<ControlState> controls;
    std::array<double, 10> tips{};
    std::vector<std::array<double, 4>> lines;  // Line1, Line2, Line3, Line4 in turn
    std::vector<Rgb> lineColors;
    std::vector<bool> linesShown;
    std::array<double, 2> cursorSize{};
    bool cursorShown = false;
    std::vector<int> variables;  // the window's state variables but the pointer's place
    int penWidth = 0;
    std::vector<Rgb> pixels;
};

// Takes `f`'s state into `s`, whose buffers are reused.
inline void TakeWholeState(const Form1& f, const StateControls& controls, WholeState& s) {
    s.controls.resize(controls.typed.size());
    for (std::size_t i = 0; i < controls.typed.size(); ++i) s.controls[i] = StateOf(controls.typed[i]);
    s.tips = TipCoordinates(f);
    s.lines.clear();
    s.lineColors.clear();
    s.linesShown.clear();
    for (const ControlArray<OverlayLine>* array : {&f.gamen->Line1, &f.gamen->Line2, &f.gamen->Line3, &f.gamen->Line4})
        for (const OverlayLine* l : *array) {
            s.lines.push_back(LineEnds(l));
            s.lineColors.push_back(l->color());
            s.linesShown.push_back(l->isVisible());
        }
    s.cursorSize = {f.gamen->Shape1.width(), f.gamen->Shape1.height()};
    s.cursorShown = f.gamen->Shape1.isVisible();
    s.variables = {f.pointer.dragVertex, f.line.lineMode,     f.line.lineDragging, f.line.lineSlot,
                   f.line.lineColor,     f.memo.memoMode,     f.memo.penDown,      f.memo.memoColor,
                   f.grid.gridShown,     f.readout.anglesShown, f.readout.totalShown, f.keyboard.keyTip};
    s.penWidth = f.surface.penWidth();
    const std::size_t count = std::size_t(f.surface.width()) * std::size_t(f.surface.height());
    s.pixels.resize(count);
    CopyPixels(f.surface.bits(), (long long)count, s.pixels.data());
}

// What differs between `a` and `b`, in words; empty when nothing does.
inline std::string WholeStateDifference(const WholeState& a, const WholeState& b,
                                        const StateControls& controls) {
    for (std::size_t i = 0; i < a.controls.size() && i < b.controls.size(); ++i)
        if (a.controls[i] != b.controls[i])
            return controls.names.at(i) + ": " + Differences(a.controls[i], b.controls[i]);
    if (a.controls.size() != b.controls.size()) return "the number of controls";
    // Byte for byte, so that a coordinate that is not a number is equal to
    // itself.
    if (std::memcmp(a.tips.data(), b.tips.data(), sizeof a.tips) != 0) return "the tips";
    if (a.lines.size() != b.lines.size() ||
        std::memcmp(a.lines.data(), b.lines.data(), a.lines.size() * sizeof a.lines[0]) != 0)
        return "the overlay lines' ends";
    if (a.lineColors != b.lineColors) return "the overlay lines' colors";
    if (a.linesShown != b.linesShown) return "the overlay lines' visibility";
    if (a.cursorSize != b.cursorSize || a.cursorShown != b.cursorShown) return "the eraser cursor";
    if (a.variables != b.variables) return "the window's state variables";
    if (a.penWidth != b.penWidth) return "the pen width";
    if (a.pixels.size() != b.pixels.size()) return "the image's size";
    const long long at = FirstDifferentPixel(a.pixels.data(), b.pixels.data(), (long long)a.pixels.size());
    if (at >= 0)
        return Format("pixel (%lld, %lld)", at % SurfaceImage::kWidth, at / SurfaceImage::kWidth);
    return std::string();
}
