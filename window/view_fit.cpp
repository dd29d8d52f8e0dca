// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/view_fit.h"

#include <algorithm>
#include <cmath>

namespace {

// A zero or negative side counts as empty; callers test this before dividing by a layout side.
bool Empty(FitSize s) { return s.width <= 0 || s.height <= 0; }

// The largest scale at which `layout` fits in `room`.
double FitScale(FitSize layout, FitSize room) {
    return std::min(double(room.width) / layout.width, double(room.height) / layout.height);
}

}  // namespace

ViewFit FitLayout(FitSize layout, FitSize window, double devicePixelRatio) {
    ViewFit fit;
    fit.layout = layout;
    if (Empty(layout) || Empty(window)) return fit;
    if (window.width == layout.width && window.height == layout.height) return fit;
    // The corner is divided by this ratio, so zero or less becomes 1.
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    fit.natural = false;
    fit.scale = FitScale(layout, window);
    // Centred, the corner rounded to a device pixel so that the picture's
    // edges stay sharp.
    const auto corner = [ratio](int room, double used) {
        // With room 1000, used 799 and ratio 1.5, 150.75 device pixels round to 151, giving about
        // 100.67 window pixels.
        return std::round((room - used) / 2 * ratio) / ratio;
    };
    fit.left = corner(window.width, layout.width * fit.scale);
    fit.top = corner(window.height, layout.height * fit.scale);
    return fit;
}

FitPoint ToLayout(const ViewFit& fit, double x, double y) {
    const auto back = [&fit](double v, double origin) {
        // Floor, unlike a bare cast, doesn't pull negatives towards zero: at scale 2 and origin
        // 100, v = 97 gives -1, still outside the layout.
        return int(std::floor((v - origin) / fit.scale + 0.5));
    };
    if (fit.natural) return {int(std::floor(x + 0.5)), int(std::floor(y + 0.5))};
    return {back(x, fit.left), back(y, fit.top)};
}

Rect ToWindow(const ViewFit& fit, const Rect& r) {
    if (fit.natural) return r;
    // Near edges round down and far edges up: at scale 1.5 with no offset, 1 to 3 becomes 1 to 5.
    return Rect::FromEnds(int(std::floor(fit.left + r.left * fit.scale)), int(std::floor(fit.top + r.top * fit.scale)),
                          int(std::ceil(fit.left + r.endX() * fit.scale)), int(std::ceil(fit.top + r.endY() * fit.scale)));
}

FitSize OpeningSize(FitSize layout, FitSize available) {
    if (Empty(layout) || Empty(available)) return layout;
    if (layout.width <= available.width && layout.height <= available.height) return layout;
    // In whole numbers, so that the side that decides keeps its length.
    const long long w = layout.width, h = layout.height;
    // Cross-multiplying compares the two side ratios without division, in 64 bits. For 1600x1200
    // in 1000x900, 1200000 <= 1440000, so width decides: 1000x750.
    if (available.width * h <= available.height * w)
        return {available.width, std::max(1, int(available.width * h / w))};
    return {std::max(1, int(available.height * w / h)), available.height};
}
