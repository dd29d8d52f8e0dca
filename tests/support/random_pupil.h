// SPDX-License-Identifier: GPL-3.0-or-later
// The random pupil of the seeded sessions, on the window and on the
// headless binding alike: where the pointer goes (near a tip, anywhere on
// the surface, on its edges, far outside it, a step on), which button it
// presses, and the names typed into the print dialog. One seed gives the
// same choices on both, so a session's shape is the same everywhere.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "canvas/surface_image.h"
#include "window/form_state.h"
#include "window/main_window.h"

// Far outside the surface, both ways.
inline constexpr double kFar = 10000000;

struct PupilPoint {
    double x, y;
};

enum class PupilButton { Left, Right, Middle, Back, Forward };

class RandomPupil {
public:
    explicit RandomPupil(std::uint64_t seed) : engine_(seed) {}

    // 0 .. n-1
    int Below(int n) { return int(engine_() % std::uint64_t(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    // [lo, hi)
    double Real(double lo, double hi) {
        return lo + (hi - lo) * double(engine_() >> 11) * (1.0 / 9007199254740992.0);
    }
    // A whole number or, half the time, one with a fraction.
    double Maybe(double lo, double hi) {
        const double v = Real(lo, hi);
        return Chance(50) ? std::floor(v) : v;
    }

    // Mostly the left button, then the right, the middle and the others.
    PupilButton Button() {
        const int pick = Below(20);
        if (pick < 12) return PupilButton::Left;
        if (pick < 16) return PupilButton::Right;
        if (pick < 18) return PupilButton::Middle;
        return pick == 18 ? PupilButton::Back : PupilButton::Forward;
    }

    // The pupil's next pointer event. With a button held, the pointer
    // mostly moves on; with none, a press is likely. After a lost release
    // the pointer comes back to the surface first, with a move.
    enum class PointerEvent { Move, Press, ReleaseHeld, ReleaseNotHeld };
    PointerEvent NextPointerEvent(bool holding, bool lostPending) {
        const int kind = Below(100);
        if (lostPending || (holding ? kind < 85 : kind < 50)) return PointerEvent::Move;
        if (holding ? kind < 90 : kind < 95) return PointerEvent::Press;
        // Without a button held: a release whose press went elsewhere.
        return holding ? PointerEvent::ReleaseHeld : PointerEvent::ReleaseNotHeld;
    }

    // Where the pointer goes next, `last` being where it was.
    PupilPoint Position(const Form1& form, PupilPoint last) {
        // While a tip is dragged: sometimes the move that puts it exactly
        // onto another tip, or level with it or plumb below it (a
        // coincident, a horizontal or a vertical edge).
        const int k = form.pointer.dragVertex;
        if (k >= 1 && k <= 5 && Chance(15)) {
            const Vertex& dragged = form.star.DragTip(k);
            const Vertex& other = form.star.Tip(Below(5));
            const double x = double(form.pointer.lastX), y = double(form.pointer.lastY);
            const int axes = Below(3);  // 0 both, 1 x only, 2 y only
            return {axes == 2 ? x + Maybe(-3, 3) : x + (other.x - dragged.x),
                    axes == 1 ? y + Maybe(-3, 3) : y + (other.y - dragged.y)};
        }
        const int pick = Below(20);
        const Place place = pick < 6    ? Place::NearTip
                            : pick < 10 ? Place::Surface
                            : pick < 12 ? Place::Edge
                            : pick < 14 ? Place::Far
                                        : Place::Step;
        const Vertex& tip = form.star.Tip(Below(5));
        return {Coordinate(place, true, tip.x, last.x), Coordinate(place, false, tip.y, last.y)};
    }

private:
    enum class Place { NearTip, Surface, Edge, Far, Step };

    // One coordinate of a point of the given kind.
    double Coordinate(Place place, bool horizontal, double tipAt, double last) {
        const double size = horizontal ? SurfaceImage::kWidth : SurfaceImage::kHeight;
        double v = 0;
        switch (place) {
            case Place::NearTip:  // within reach of a tip, wherever it is
                v = tipAt + Maybe(-60, 60);
                break;
            case Place::Surface: v = Maybe(0, size); break;
            case Place::Edge: {  // on or just beyond the surface's edges
                const double edges[] = {-1,   -0.5,       -0.001,   0,          0.25,
                                        0.5,  1,          size - 1, size - 0.5, size - 0.001,
                                        size, size + 0.5, size + 1};
                v = Chance(30) ? Maybe(0, size) : edges[Below(int(std::size(edges)))];
                break;
            }
            case Place::Far:
                switch (Below(4)) {
                    case 0: v = -kFar; break;
                    case 1: v = kFar; break;
                    case 2: v = Maybe(-kFar, kFar); break;
                    default: v = (Chance(50) ? -1 : 1) * Maybe(size, 1e5); break;
                }
                break;
            case Place::Step: v = last + Maybe(-12, 12); break;
        }
        // A line that happens to end at the parking place is not told apart
        // from a parked one, so no event lands exactly there.
        if (v == kParkedX) v += 0.5;
        return std::clamp(v, -kFar, kFar);
    }

    std::mt19937_64 engine_;
};

// Names typed into the print dialog, as UTF-8; the empty one prints
// nothing.
inline const std::vector<std::string>& PupilNames() {
    static const std::vector<std::string> names = {
        "",
        "やまだ たろう",
        "<b>bold</b> &amp; <img src=\"x.png\">",
        [] {
            std::string s;
            for (int i = 0; i < 10000; ++i) s += "字";
            return s;
        }(),
        "たろう😀👍🏽👨‍👩‍👧",
        "\u202E" "abc\u200F\u061C\u200E" "def",
        "a\tb\x01" "c\nd\re\x7F\x1B[31m",
        "   ",
    };
    return names;
}
