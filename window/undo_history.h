// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the pupil's actions for undo and redo: plain C++.
//
// A step is one action of the pupil (a stroke, a line, a tip's drag or key
// move, the grid, a preset ...). It holds what the action changed as it
// was before, to be put back: the parts of the window's state that differ
// (UndoParts, compared part by part when the action ends) and the tiles of
// the surface image whose pixels differ, each tile as it was. Undoing a
// step swaps those parts and tiles with what stands now, which makes the
// step its own redo, and the other way round; undo then redo gives back
// exactly what stood.
//
// To know a tile as it was before an action without copying the image at
// every action, the history keeps the image as it stood at the end of the
// last action (`shown_`), brought up to date from the image's record of
// edited tiles. Both that and the steps keep tiles run-length coded, as
// most of a tile is one color (the white background, a stroke, a mark):
// a plain white image is 8 bytes a tile. The steps are bounded by their
// bytes together: the oldest go first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "canvas/surface_image.h"
#include "figure/star_figure.h"

// The window's state that an action may change, beside the surface's pixels,
// in parts that are put back as a whole.
struct LineEnds {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct UndoParts {
    // The star: its tips, its letters' places and its edges. The readouts
    // and the marks follow from them (the marks are pixels).
    struct Star {
        StarFigure star;
        std::array<double, 10> letters{};  // left, top of each tip's letter
        std::array<LineEnds, 5> edges{};
    } star;
    // The straight lines and their boxes.
    struct Lines {
        std::array<LineEnds, 6> ends{};
        std::array<Rgb, 6> colors{};
        std::array<int, 6> boxes{};
    } lines;
    // The grid.
    struct Grid {
        std::vector<std::uint8_t> shown;  // every grid line's visibility
        int gridShown = 0;
        bool bold = false;
    } grid;
    // The modes: which tool is on, with its buttons, its options and its
    // pen.
    struct Modes {
        int memoMode = 0, lineMode = 0, lineSlot = 0, lineColor = 0, memoColor = 0;
        bool memoBold = false, lineBold = false;
        std::vector<std::uint8_t> optionsEnabled;  // the seventeen, in the group's order
        int selected = -1;                         // in the group's order
        int penWidth = 1;
        bool cursorShown = false;
        double cursorWidth = 0, cursorHeight = 0;
    } modes;
};
enum UndoPart : unsigned {
    kStarPart = 1u << 0,
    kLinesPart = 1u << 1,
    kGridPart = 1u << 2,
    kModesPart = 1u << 3,
};
// The parts in which two states differ.
unsigned DifferentParts(const UndoParts& a, const UndoParts& b);

class UndoHistory {
public:
    // Bytes that the steps may hold together.
    static constexpr std::size_t kByteLimit = std::size_t(384) << 10;

    explicit UndoHistory(SurfaceImage& image, std::size_t byteLimit = kByteLimit);

    // No step at all; the image as it stands is where the next action
    // starts from.
    void Reset();
    // An action begins, the window's state standing as `before`.
    void Begin(const UndoParts& before);
    // It ends with the state `after`: a step when anything changed, which
    // drops every step that was undone. Returns whether it made one.
    bool End(const UndoParts& after);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The bytes the steps hold, and how many there are.
    std::size_t bytes() const { return bytes_; }
    std::size_t steps() const { return undo_.size() + redo_.size(); }

    // Undoes the latest step, or redoes the latest undone one: the tiles
    // are swapped here, and swapParts(parts, values) puts the given parts
    // of `values` into the window and leaves in `values` what stood there.
    // False when there is none.
    template <class SwapParts>
    bool Undo(SwapParts swapParts) {
        return Swap(undo_, redo_, swapParts);
    }
    template <class SwapParts>
    bool Redo(SwapParts swapParts) {
        return Swap(redo_, undo_, swapParts);
    }

private:
    struct Step {
        unsigned parts = 0;
        UndoParts values;
        std::vector<int> tiles;
        // Each tile's pixels in turn, run-length coded (TileRuns).
        std::vector<std::uint32_t> runs;
        std::size_t bytes = 0;
    };
    template <class SwapParts>
    bool Swap(std::deque<Step>& from, std::deque<Step>& to, SwapParts& swapParts) {
        if (from.empty()) return false;
        Step step = std::move(from.back());
        from.pop_back();
        swapParts(step.parts, step.values);
        bytes_ -= step.bytes;
        SwapTiles(step);
        bytes_ += step.bytes;
        to.push_back(std::move(step));
        return true;
    }
    void SwapTiles(Step& step);
    void Catch();  // the copy takes the tiles edited since it last did
    void Bound();
    static std::size_t Bytes(const Step& step);

    SurfaceImage& image_;
    std::size_t limit_;
    // The image at the end of the last action: each tile's runs.
    std::vector<std::vector<std::uint32_t>> shown_;
    void Keep(int tile);  // shown_ takes the tile as it is now
    std::deque<Step> undo_, redo_;
    std::size_t bytes_ = 0;
    UndoParts before_;
};
