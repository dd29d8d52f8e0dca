// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/undo_history.h"

#include <algorithm>
#include <cstring>

namespace {

bool SameBytes(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

template <class T>
bool SameArray(const T& a, const T& b) {
    return SameBytes(a.data(), b.data(), sizeof(a));
}

}  // namespace

// Compared byte for byte, so that a coordinate that is not a number is
// still equal to itself.
unsigned DifferentParts(const UndoParts& a, const UndoParts& b) {
    unsigned parts = 0;
    if (!SameBytes(&a.star.star, &b.star.star, sizeof(StarFigure)) ||
        !SameArray(a.star.letters, b.star.letters) || !SameArray(a.star.edges, b.star.edges))
        parts |= kStarPart;
    if (!SameArray(a.lines.ends, b.lines.ends) || a.lines.colors != b.lines.colors ||
        a.lines.boxes != b.lines.boxes)
        parts |= kLinesPart;
    if (a.grid.shown != b.grid.shown || a.grid.gridShown != b.grid.gridShown || a.grid.bold != b.grid.bold)
        parts |= kGridPart;
    const UndoParts::Modes &m = a.modes, &n = b.modes;
    if (m.memoMode != n.memoMode || m.lineMode != n.lineMode || m.lineSlot != n.lineSlot ||
        m.lineColor != n.lineColor || m.memoColor != n.memoColor || m.memoBold != n.memoBold ||
        m.lineBold != n.lineBold || m.optionsEnabled != n.optionsEnabled || m.selected != n.selected ||
        m.penWidth != n.penWidth || m.cursorShown != n.cursorShown ||
        !SameBytes(&m.cursorWidth, &n.cursorWidth, sizeof(double)) ||
        !SameBytes(&m.cursorHeight, &n.cursorHeight, sizeof(double)))
        parts |= kModesPart;
    return parts;
}

UndoHistory::UndoHistory(SurfaceImage& image, std::size_t byteLimit) : image_(image), limit_(byteLimit) {}

// The copy of the image is made when the first action begins.
void UndoHistory::Reset() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    std::vector<Rgb>().swap(shown_);
}

void UndoHistory::Catch() {
    if (shown_.empty()) {
        const int tiles = image_.tileGrid().count();
        shown_.resize(std::size_t(tiles) * kTilePixels);
        image_.TakeEdited([](int) {});
        for (int t = 0; t < tiles; ++t) image_.ReadTile(t, &shown_[std::size_t(t) * kTilePixels]);
        return;
    }
    image_.TakeEdited([this](int t) { image_.ReadTile(t, &shown_[std::size_t(t) * kTilePixels]); });
}

void UndoHistory::Begin(const UndoParts& before) {
    // Whatever changed the image between actions is part of where this one
    // starts.
    Catch();
    before_ = before;
}

bool UndoHistory::End(const UndoParts& after) {
    Step step;
    step.parts = DifferentParts(before_, after);
    image_.TakeEdited([&](int t) {
        if (!image_.TileEquals(t, &shown_[std::size_t(t) * kTilePixels])) step.tiles.push_back(t);
    });
    if (step.parts == 0 && step.tiles.empty()) return false;
    // The tiles as they were, in memory of just their size; the copy takes
    // them as they are now.
    step.tiles.shrink_to_fit();
    step.pixels.resize(step.tiles.size() * kTilePixels);
    for (std::size_t i = 0; i < step.tiles.size(); ++i) {
        Rgb* const was = &shown_[std::size_t(step.tiles[i]) * kTilePixels];
        std::memcpy(&step.pixels[i * kTilePixels], was, sizeof(Rgb) * kTilePixels);
        image_.ReadTile(step.tiles[i], was);
    }
    // Only the parts that changed are kept and put back.
    step.values = std::move(before_);
    step.bytes = Bytes(step);
    redo_.clear();
    undo_.push_back(std::move(step));
    bytes_ = 0;
    for (const Step& s : undo_) bytes_ += s.bytes;
    Bound();
    return true;
}

// The oldest steps go while the steps hold more than the limit; the latest
// step stays whatever its size.
void UndoHistory::Bound() {
    while (bytes_ > limit_ && undo_.size() > 1) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
}

std::size_t UndoHistory::Bytes(const Step& step) {
    return sizeof(Step) + step.tiles.capacity() * sizeof(int) + step.pixels.capacity() * sizeof(Rgb) +
           (step.values.grid.shown.capacity() + step.values.modes.optionsEnabled.capacity());
}

// Each tile of the step and the image's tile change places; the copy of the
// image follows.
void UndoHistory::SwapTiles(Step& step) {
    Catch();
    std::vector<Rgb> now(kTilePixels);
    for (std::size_t i = 0; i < step.tiles.size(); ++i) {
        const int t = step.tiles[i];
        Rgb* const kept = &step.pixels[i * kTilePixels];
        image_.ReadTile(t, now.data());
        image_.WriteTile(t, kept);
        std::memcpy(kept, now.data(), sizeof(Rgb) * kTilePixels);
    }
    Catch();
}
