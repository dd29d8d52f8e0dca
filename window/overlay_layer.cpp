// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/overlay_layer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "canvas/overlay_raster.h"
#include "canvas/palette.h"
#include "window/gamen.h"

namespace {

// The largest gap, in pixels, between two changed places of one strip that
// are still taken as one rectangle: one copy costs more than that many
// pixels more.
constexpr int kJoinGap = 64;

}  // namespace

void CollectOverlayLines(const Gamen& gamen, std::vector<OverlayLineShape>& out) {
    out.clear();
    gamen.ForEachShownLine([&out](const OverlayLine& l) {
        out.push_back({l.x1(), l.y1(), l.x2(), l.y2(), l.width(), l.color() & 0xFFFFFFu});
    });
}

// The line's cover (CoverOf): a one-pixel line as the pen draws it, a wider
// one as its band and end discs.
void OverlayLayer::Rasterise(const OverlayLineShape& shape, int width, int height, Line& line) {
    line.shape = shape;
    line.runs.clear();
    line.ends.clear();
    const std::uint32_t c = shape.color;
    // 0xRRGGBB to the bytes R, G, B, A of a little-endian word.
    line.rgba = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    line.stored = StoredPixel(0xFF000000u | (c & 0xFFFFFFu));
    // The box of every run, from its first pixels to one past its last.
    int boxX0 = width, boxY0 = height, boxX1 = 0, boxY1 = 0;
    if (line.runs.capacity() == 0) line.runs.reserve(std::size_t(std::min(height, 1024)));
    // The band's or the thin line's runs come row after row (a flat thin
    // line's maybe upwards); the discs' few go apart.
    std::vector<std::array<int, 3>>* into = &line.runs;
    const auto run = [&](int y, int x0, int x1) {
        into->push_back({y, x0, x1});
        boxX0 = std::min(boxX0, x0);
        boxX1 = std::max(boxX1, x1);
        boxY0 = std::min(boxY0, y);
        boxY1 = std::max(boxY1, y + 1);
    };
    const OverlayLineCover cover = CoverOf(shape.x1, shape.y1, shape.x2, shape.y2, shape.width);
    if (cover.shows && !cover.wide) RasterThinLine(cover.x1, cover.y1, cover.x2, cover.y2, width, height, run);
    if (cover.wide) {
        RasterConvexPolygon(cover.band.data(), 4, width, height, run);
        into = &line.ends;
        for (int k = 0; k < cover.discs; ++k) {
            const Rect& d = cover.disc[std::size_t(k)];
            RasterEllipse(d.left, d.top, d.width, d.height, width, height, run);
        }
    }
    if (line.runs.size() > 1 && line.runs.front()[0] > line.runs.back()[0]) std::reverse(line.runs.begin(), line.runs.end());
    line.box = line.runs.empty() && line.ends.empty() ? Rect() : Rect::FromEnds(boxX0, boxY0, boxX1, boxY1);
}

// Notes the run [x0, x1) of row y as a place to draw again (a row's places
// beyond the first few are joined into its last), and its columns in its
// strip of rows.
void OverlayLayer::AddRun(int y, int x0, int x1) {
    const std::size_t row = std::size_t(y);
    int& n = rowCounts_[row];
    std::pair<int, int>* spans = &rowSpans_[row * kRowSpans];
    if (n < kRowSpans) {
        spans[n++] = {x0, x1};
    } else {
        spans[n - 1].first = std::min(spans[n - 1].first, x0);
        spans[n - 1].second = std::max(spans[n - 1].second, x1);
    }
    const int s = y / kStrip;
    if (s != strip_) {
        EndStripRun();
        strip_ = s;
        stripLo_ = x0;
        stripHi_ = x1;
    } else {
        stripLo_ = std::min(stripLo_, x0);
        stripHi_ = std::max(stripHi_, x1);
    }
}

void OverlayLayer::EndStripRun() {
    if (strip_ >= 0) strips_[std::size_t(strip_)].push_back({stripLo_, stripHi_});
    strip_ = -1;
}

// Notes the pixels of `line` as places to draw again, and with `clear`
// clears them first (to the image's under it, if any). A line's new pixels
// need no clearing: the line itself is drawn over every one of them again.
void OverlayLayer::AddRows(const Line& line, bool clear) {
    if (line.box.isEmpty()) return;
    dirtyTop_ = std::min(dirtyTop_, line.box.top);
    dirtyBottom_ = std::max(dirtyBottom_, line.box.endY());
    dirtyLeft_ = std::min(dirtyLeft_, line.box.left);
    dirtyRight_ = std::max(dirtyRight_, line.box.endX());
    const std::ptrdiff_t w = width_;
    for (const auto* runs : {&line.runs, &line.ends}) {
        for (const auto& [y, x0, x1] : *runs) {
            const std::ptrdiff_t at = y * w;
            if (!clear) {
            } else if (under_) {
                // A few pixels: a loop, not a call of memcpy.
                std::uint32_t* p = pixels_.data() + at;
                for (int x = x0; x < x1; ++x) p[x] = under_[at + x];
            } else {
                std::fill(pixels_.begin() + at + x0, pixels_.begin() + at + x1, 0u);
            }
            AddRun(y, x0, x1);
        }
        EndStripRun();
    }
}

// Takes in the image's pixels of `r` again and notes them as places to draw
// the lines again.
void OverlayLayer::AddRect(const Rect& r) {
    const int x0 = std::max(0, r.left), y0 = std::max(0, r.top);
    const int x1 = std::min(width_, r.endX()), y1 = std::min(height_, r.endY());
    if (x1 <= x0 || y1 <= y0) return;
    dirtyTop_ = std::min(dirtyTop_, y0);
    dirtyBottom_ = std::max(dirtyBottom_, y1);
    dirtyLeft_ = std::min(dirtyLeft_, x0);
    dirtyRight_ = std::max(dirtyRight_, x1);
    const std::ptrdiff_t w = width_;
    for (int y = y0; y < y1; ++y) {
        const std::ptrdiff_t at = y * w;
        std::copy(under_ + at + x0, under_ + at + x1, pixels_.begin() + at + x0);
        AddRun(y, x0, x1);
    }
    EndStripRun();
}

const std::vector<Rect>& OverlayLayer::Draw(const std::vector<OverlayLineShape>& lines, int width, int height,
                                            bool all, const std::uint32_t* under, const std::vector<Rect>& changed) {
    under_ = under;
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        pixels_.assign(std::size_t(width) * std::size_t(height), 0u);
        rowSpans_.assign(std::size_t(std::max(0, height)) * kRowSpans, {});
        rowCounts_.assign(std::size_t(std::max(0, height)), 0);
        dirtyLeft_ = width;
        dirtyRight_ = 0;
        strips_.assign(std::size_t(std::max(0, (height + kStrip - 1) / kStrip)), {});
        dirtyTop_ = height;
        dirtyBottom_ = 0;
        drawnCount_ = 0;
        all = true;
    }
    changed_.clear();
    if (width <= 0 || height <= 0) return changed_;
    // A line drawn from the same numbers as before keeps its pixels; the
    // places of every other one, before and now, are drawn again.
    if (slots_.size() < lines.size()) slots_.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& slot = slots_[i];
        const bool drawn = i < drawnCount_;
        if (drawn && slot.shape == lines[i]) continue;
        if (drawn && !all) AddRows(slot, true);
        Rasterise(lines[i], width, height, slot);
        if (!all) AddRows(slot, false);
    }
    if (!all) {
        for (std::size_t i = lines.size(); i < drawnCount_; ++i) AddRows(slots_[i], true);
        if (under)
            for (const Rect& r : changed) AddRect(r);
    }
    drawnCount_ = lines.size();
    const Line* const drawn = slots_.data();
    const Line* const drawnEnd = drawn + drawnCount_;

    const std::ptrdiff_t w = width;
    if (all) {
        if (under) std::copy(under, under + pixels_.size(), pixels_.begin());
        else std::fill(pixels_.begin(), pixels_.end(), 0u);
        for (const Line* line = drawn; line != drawnEnd; ++line) {
            const std::uint32_t color = under ? line->stored : line->rgba;
            for (const auto* runs : {&line->runs, &line->ends})
                for (const auto& [y, x0, x1] : *runs) std::fill(pixels_.begin() + y * w + x0, pixels_.begin() + y * w + x1, color);
        }
        changed_.push_back({0, 0, width, height});
        return changed_;
    }
    if (dirtyTop_ >= dirtyBottom_) return changed_;

    const Rect dirty = Rect::FromEnds(dirtyLeft_, dirtyTop_, dirtyRight_, dirtyBottom_);
    // Every line's pixels in those places are drawn again, lowest first.
    for (const Line* l = drawn; l != drawnEnd; ++l) {
        const Line& line = *l;
        const Rect& b = line.box;
        if (b.endX() <= dirty.left || b.left >= dirty.endX() || b.endY() <= dirty.top || b.top >= dirty.endY()) continue;
        const std::uint32_t color = under ? line.stored : line.rgba;
        const auto fill = [&](const std::array<int, 3>& run) {
            const std::size_t row = std::size_t(run[0]);
            const std::pair<int, int>* spans = &rowSpans_[row * kRowSpans];
            for (int k = 0; k < rowCounts_[row]; ++k) {
                const int a = std::max(run[1], spans[k].first), e = std::min(run[2], spans[k].second);
                if (e > a) std::fill(pixels_.begin() + run[0] * w + a, pixels_.begin() + run[0] * w + e, color);
            }
        };
        auto it = std::lower_bound(line.runs.begin(), line.runs.end(), dirty.top,
                                   [](const std::array<int, 3>& run, int y) { return run[0] < y; });
        for (; it != line.runs.end() && (*it)[0] < dirty.endY(); ++it) fill(*it);
        for (const auto& run : line.ends) fill(run);
    }
    std::fill(rowCounts_.begin() + dirty.top, rowCounts_.begin() + dirty.endY(), 0);
    // The rectangles to copy: in each strip of rows, the columns the changed
    // lines take there, joined where they lie near each other.
    for (int s = dirty.top / kStrip; s <= (dirty.endY() - 1) / kStrip; ++s) {
        auto& ranges = strips_[std::size_t(s)];
        if (ranges.empty()) continue;
        std::sort(ranges.begin(), ranges.end());
        const int y0 = s * kStrip, y1 = std::min(height, y0 + kStrip);
        std::pair<int, int> cur = ranges.front();
        for (std::size_t j = 1; j <= ranges.size(); ++j) {
            if (j < ranges.size() && ranges[j].first <= cur.second + kJoinGap) {
                cur.second = std::max(cur.second, ranges[j].second);
                continue;
            }
            changed_.push_back(Rect::FromEnds(cur.first, y0, cur.second, y1));
            if (j < ranges.size()) cur = ranges[j];
        }
        ranges.clear();
    }
    dirtyLeft_ = width;
    dirtyRight_ = 0;
    dirtyTop_ = height;
    dirtyBottom_ = 0;
    return changed_;
}
