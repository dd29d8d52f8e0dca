// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/canvas/overlay_layer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "window/canvas/overlay_raster.h"
#include "window/gamen.h"

namespace {

// The largest gap, in pixels, between two changed places of one strip that
// are still taken as one rectangle: one copy costs more than that many
// pixels more.
constexpr int kJoinGap = 64;

}  // namespace

// A one-pixel line as the pen draws it; a wider one as the band around the
// segment with a disc of the pen's width at each end that lies near the
// surface.
OverlayLayer::Line OverlayLayer::Rasterise(const OverlayLineSpec& spec, int width, int height) {
    Line line;
    line.spec = spec;
    const std::uint32_t c = spec.colour;
    // 0xRRGGBB to the bytes R, G, B, A of a little-endian word.
    line.rgba = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    PixelRect& box = line.box;
    box = {width, height, 0, 0};
    line.runs.reserve(std::size_t(std::min(height, 1024)));
    // The band's or the thin line's runs come row after row (a flat thin
    // line's maybe upwards); the discs' few go apart.
    std::vector<std::array<int, 3>>* into = &line.runs;
    const auto run = [&into, &box](int y, int x0, int x1) {
        into->push_back({y, x0, x1});
        box.x0 = std::min(box.x0, x0);
        box.x1 = std::max(box.x1, x1);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y + 1);
    };
    double x1 = spec.x1, y1 = spec.y1, x2 = spec.x2, y2 = spec.y2;
    if (ClipOverlaySegment(x1, y1, x2, y2)) {
        const int w = spec.width;
        const double length = std::hypot(x2 - x1, y2 - y1);
        if (w <= 1) {
            RasterThinLine(x1, y1, x2, y2, width, height, run);
        } else if (length != 0) {
            const double nx = -(y2 - y1) / length * w / 2, ny = (x2 - x1) / length * w / 2;
            const double band[8] = {x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny};
            RasterConvexPolygon(band, 4, width, height, run);
            into = &line.ends;
            for (const auto& [ex, ey] : {std::pair<double, double>(spec.x1, spec.y1), std::pair<double, double>(spec.x2, spec.y2)}) {
                // An end the cut moved lies far off the surface: no disc there.
                if (std::fabs(ex) > kOverlayReach || std::fabs(ey) > kOverlayReach) continue;
                RasterEllipse(int(std::lround(ex)) - w / 2, int(std::lround(ey)) - w / 2, w, w, width, height, run);
            }
        }
    }
    if (line.runs.size() > 1 && line.runs.front()[0] > line.runs.back()[0]) std::reverse(line.runs.begin(), line.runs.end());
    if (line.runs.empty() && line.ends.empty()) box = {};
    return line;
}

// The columns the line's pixels take in each strip of rows.
void OverlayLayer::AddStrips(const Line& line, std::vector<std::vector<std::pair<int, int>>>& strips) const {
    for (const auto& [y, x0, x1] : line.ends) strips[std::size_t(y / kStrip)].push_back({x0, x1});
    int strip = -1, lo = 0, hi = 0;
    for (const auto& [y, x0, x1] : line.runs) {
        const int s = y / kStrip;
        if (s != strip) {
            if (strip >= 0) strips[std::size_t(strip)].push_back({lo, hi});
            strip = s;
            lo = x0;
            hi = x1;
        } else {
            lo = std::min(lo, x0);
            hi = std::max(hi, x1);
        }
    }
    if (strip >= 0) strips[std::size_t(strip)].push_back({lo, hi});
}

// Clears `r` and draws every line's pixels inside it again, lowest first.
void OverlayLayer::Redraw(const PixelRect& r) {
    const std::ptrdiff_t w = width_;
    for (int y = r.y0; y < r.y1; ++y) std::fill(pixels_.begin() + y * w + r.x0, pixels_.begin() + y * w + r.x1, 0u);
    for (const Line& line : drawn_) {
        const PixelRect& b = line.box;
        if (b.x1 <= r.x0 || b.x0 >= r.x1 || b.y1 <= r.y0 || b.y0 >= r.y1) continue;
        auto it = std::lower_bound(line.runs.begin(), line.runs.end(), r.y0,
                                   [](const std::array<int, 3>& run, int y) { return run[0] < y; });
        const auto fill = [&](const std::array<int, 3>& run) {
            const int a = std::max(run[1], r.x0), e = std::min(run[2], r.x1);
            if (e > a) std::fill(pixels_.begin() + run[0] * w + a, pixels_.begin() + run[0] * w + e, line.rgba);
        };
        for (; it != line.runs.end() && (*it)[0] < r.y1; ++it) fill(*it);
        for (const auto& run : line.ends)
            if (run[0] >= r.y0 && run[0] < r.y1) fill(run);
    }
}

const std::vector<PixelRect>& OverlayLayer::Draw(const std::vector<OverlayLineSpec>& lines, int width, int height,
                                                 bool all) {
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        pixels_.assign(std::size_t(width) * std::size_t(height), 0u);
        drawn_.clear();
        all = true;
    }
    changed_.clear();
    if (width <= 0 || height <= 0) return changed_;
    // A line drawn from the same numbers as before keeps its pixels; the
    // places of every other one, before and now, are drawn again.
    std::vector<std::vector<std::pair<int, int>>>& strips = strips_;
    strips.resize(std::size_t((height + kStrip - 1) / kStrip));
    for (auto& ranges : strips) ranges.clear();
    std::vector<Line>& now = next_;
    now.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < drawn_.size() && drawn_[i].spec == lines[i]) {
            now.push_back(std::move(drawn_[i]));
            continue;
        }
        now.push_back(Rasterise(lines[i], width, height));
        if (!all) {
            AddStrips(now.back(), strips);
            if (i < drawn_.size()) AddStrips(drawn_[i], strips);
        }
    }
    if (!all)
        for (std::size_t i = lines.size(); i < drawn_.size(); ++i) AddStrips(drawn_[i], strips);
    std::swap(drawn_, now);

    if (all) {
        changed_.push_back({0, 0, width, height});
    } else {
        for (std::size_t s = 0; s < strips.size(); ++s) {
            auto& ranges = strips[s];
            if (ranges.empty()) continue;
            std::sort(ranges.begin(), ranges.end());
            const int y0 = int(s) * kStrip, y1 = std::min(height, y0 + kStrip);
            std::pair<int, int> cur = ranges.front();
            for (std::size_t k = 1; k <= ranges.size(); ++k) {
                if (k < ranges.size() && ranges[k].first <= cur.second + kJoinGap) {
                    cur.second = std::max(cur.second, ranges[k].second);
                    continue;
                }
                changed_.push_back({cur.first, y0, cur.second, y1});
                if (k < ranges.size()) cur = ranges[k];
            }
        }
    }
    for (const PixelRect& r : changed_) Redraw(r);
    return changed_;
}
