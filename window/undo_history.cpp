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

constexpr std::size_t kTilePixels = std::size_t(SurfaceImage::kTile) * SurfaceImage::kTile;
// A tile of more runs than this is kept as its pixels, after a count of 0.
constexpr std::size_t kMostRuns = kTilePixels / 2;

// Appends the tile's pixels as runs (count, color), in order.
void AppendRuns(const Rgb* pixels, std::vector<std::uint32_t>& out) {
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < kTilePixels;) {
        std::size_t n = 1;
        while (i + n < kTilePixels && pixels[i + n] == pixels[i]) ++n;
        if ((out.size() - start) / 2 == kMostRuns) {
            out.resize(start);
            out.push_back(0);
            out.insert(out.end(), pixels, pixels + kTilePixels);
            return;
        }
        out.push_back(std::uint32_t(n));
        out.push_back(pixels[i]);
        i += n;
    }
}

// The tile's pixels from its runs at `at`; returns where the next tile's
// begin.
const std::uint32_t* ReadRuns(const std::uint32_t* at, Rgb* pixels) {
    if (*at == 0) {
        std::memcpy(pixels, at + 1, sizeof(Rgb) * kTilePixels);
        return at + 1 + kTilePixels;
    }
    for (std::size_t i = 0; i < kTilePixels; at += 2) {
        std::fill_n(pixels + i, at[0], Rgb(at[1]));
        i += at[0];
    }
    return at;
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
    std::vector<std::vector<std::uint32_t>>().swap(shown_);
}

void UndoHistory::Keep(int tile) {
    // A tile cut short by the image's edge leaves the rest of the buffer
    // as it is: the same for every tile, so that it codes as one run.
    std::vector<Rgb> now(kTilePixels, Rgb(0));
    image_.ReadTile(tile, now.data());
    std::vector<std::uint32_t>& runs = shown_[std::size_t(tile)];
    runs.clear();
    AppendRuns(now.data(), runs);
    if (runs.capacity() > 2 * runs.size()) runs.shrink_to_fit();
}

void UndoHistory::Catch() {
    if (shown_.empty()) {
        const int tiles = image_.tileGrid().count();
        shown_.resize(std::size_t(tiles));
        image_.TakeEdited([](int) {});
        for (int t = 0; t < tiles; ++t) Keep(t);
        return;
    }
    image_.TakeEdited([this](int t) { Keep(t); });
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
    // The tiles whose pixels changed, as they were; shown_ takes them as
    // they are now.
    std::vector<Rgb> was(kTilePixels);
    image_.TakeEdited([&](int t) {
        const std::vector<std::uint32_t>& runs = shown_[std::size_t(t)];
        ReadRuns(runs.data(), was.data());
        if (image_.TileEquals(t, was.data())) return;
        step.tiles.push_back(t);
        step.runs.insert(step.runs.end(), runs.begin(), runs.end());
        Keep(t);
    });
    if (step.parts == 0 && step.tiles.empty()) return false;
    step.tiles.shrink_to_fit();
    step.runs.shrink_to_fit();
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
    return sizeof(Step) + step.tiles.capacity() * sizeof(int) + step.runs.capacity() * sizeof(std::uint32_t) +
           (step.values.grid.shown.capacity() + step.values.modes.optionsEnabled.capacity());
}

// Each tile of the step and the image's tile change places; the copy of the
// image follows.
void UndoHistory::SwapTiles(Step& step) {
    Catch();
    std::vector<Rgb> kept(kTilePixels), now(kTilePixels);
    std::vector<std::uint32_t> runs;
    const std::uint32_t* at = step.runs.data();
    for (const int t : step.tiles) {
        at = ReadRuns(at, kept.data());
        // A tile cut short by the image's edge leaves the rest as it is:
        // the same for every tile, so that it codes as one run.
        std::fill(now.begin(), now.end(), Rgb(0));
        image_.ReadTile(t, now.data());
        image_.WriteTile(t, kept.data());
        AppendRuns(now.data(), runs);
        Keep(t);
    }
    image_.TakeEdited([](int) {});  // shown_ holds the tiles written
    runs.shrink_to_fit();
    step.runs = std::move(runs);
    step.bytes = Bytes(step);
}
