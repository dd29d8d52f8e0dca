// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure/calc_angles.h"

#include <cmath>

namespace {

// Degrees per radian on the applet's scale (3.14 in place of pi).
double ScaledDegrees(double radians) { return radians * 180.0 / kPi314; }

// The largest whole number not greater than v, as a readout value. The
// readouts of a real star lie between 0 and 1800; anything beyond a range
// far wider than that is clamped before the conversion, and a value that is
// not a number at all reads 0, so no input converts out of range.
long long WholeNotAbove(double v) {
    constexpr double kLimit = 1e15;
    const double f = std::floor(v);
    if (std::isnan(f)) return 0;
    if (f > kLimit) return static_cast<long long>(kLimit);
    if (f < -kLimit) return -static_cast<long long>(kLimit);
    return static_cast<long long>(f);
}

// One tip angle and its readout value.
struct TipAngle {
    double angle;
    long long value;
};

// d is (direction towards the predecessor) - (direction towards the
// successor). A, B and C take d itself when d >= 0, D and E only when d > 0,
// so a difference of exactly 0 reads 0 at A, B, C and 360 at D, E.
TipAngle AngleFromDifference(double d, bool zeroIsFullTurn) {
    const bool plain = zeroIsFullTurn ? d > 0 : d >= 0;
    if (plain) return {d, WholeNotAbove(d + 0.5)};
    return {d + 360, WholeNotAbove(d + 360.5)};
}

// Row of the tip table: the two directions the tip computes, in the order
// they are computed, and which of them points to the predecessor.
struct TipRow {
    double StarFigure::*first;
    int firstTo;
    double StarFigure::*second;
    int secondTo;
    double StarFigure::*toPredecessor;
    double StarFigure::*toSuccessor;
    bool zeroIsFullTurn;
};

constexpr TipRow kTipRows[kTipCount] = {
    {&StarFigure::dirAB, 1, &StarFigure::dirAE, 4, &StarFigure::dirAE, &StarFigure::dirAB, false},
    {&StarFigure::dirBA, 0, &StarFigure::dirBC, 2, &StarFigure::dirBA, &StarFigure::dirBC, false},
    {&StarFigure::dirCB, 1, &StarFigure::dirCD, 3, &StarFigure::dirCB, &StarFigure::dirCD, false},
    {&StarFigure::dirDC, 2, &StarFigure::dirDE, 4, &StarFigure::dirDC, &StarFigure::dirDE, true},
    {&StarFigure::dirED, 3, &StarFigure::dirEA, 0, &StarFigure::dirED, &StarFigure::dirEA, true},
};

}  // namespace

// The cases are tried in the order 1a, 1b, 1c, 2, 3a, 3b, 3c. Only 1b, 1c
// and 2 divide, and only when the horizontal distance is not zero.
//
// Coordinates that are not numbers match no case, and infinite ones can
// make the quotient undefined; then, as for coincident tips, no direction
// can be told and the current value is kept. Both directions of an edge
// share one quotient (up to sign), so they are kept or replaced together and
// stay a reverse pair.
double EdgeDirection(const Vertex& p, const Vertex& q, double current) {
    double direction = current;
    if (q.x > p.x) {
        const double base = ScaledDegrees(std::atan((p.y - q.y) / (q.x - p.x)));
        // Both tips infinitely far at the same infinity "have the same
        // height", but their quotient is undefined, and the reverse
        // direction (case 2) keeps its value: so does this one.
        if (std::isnan(base)) return current;
        if (q.y == p.y) direction = 0;                 // 1a
        else if (q.y < p.y) direction = base;          // 1b
        else if (q.y > p.y) direction = base + 360;    // 1c
    } else if (q.x < p.x) {
        direction = ScaledDegrees(std::atan((p.y - q.y) / (q.x - p.x))) + 180;  // 2
    } else if (q.x == p.x) {
        if (q.y < p.y) direction = 90;                 // 3a
        else if (q.y > p.y) direction = 270;           // 3b
    }                                                  // 3c: unchanged
    return std::isfinite(direction) ? direction : current;
}

void CalcAngles(StarFigure& star, ReadoutTexts& texts) {
    double total = 0;
    for (int i = 0; i < kTipCount; ++i) {
        const TipRow& row = kTipRows[i];
        const Vertex& tip = star.Tip(i);
        star.*row.first = EdgeDirection(tip, star.Tip(row.firstTo), star.*row.first);
        star.*row.second = EdgeDirection(tip, star.Tip(row.secondTo), star.*row.second);
        const TipAngle a =
            AngleFromDifference(star.*row.toPredecessor - star.*row.toSuccessor, row.zeroIsFullTurn);
        total += a.angle;
        texts[std::size_t(i)] = ReadoutText(a.value);
    }
    texts[kTotalRow] = ReadoutText(WholeNotAbove(total + 0.5));
}

std::string ReadoutText(long long value) { return " " + std::to_string(value); }

// Leading spaces are skipped, then an optional sign and the digits; the
// value saturates instead of overflowing.
long long ReadoutValue(const std::string& text) {
    constexpr long long kLimit = 1000000000000000LL;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < kLimit) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}
