// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a segment to a box, as every segment drawn on the image and above
// it is cut: ends inside stay exactly where they are, cut ends land on the
// side they cross, and a segment that misses the box, or is not finite,
// gives nothing and keeps its ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "canvas/segment_clip.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const ClosedBox kBox{0, 0, 10, 10};

struct ClipCase {
    const char* name;
    double in[4];
    bool kept;
    double out[4];  // the ends after the cut, when kept
};

std::ostream& operator<<(std::ostream& os, const ClipCase& c) { return os << c.name; }

class SegmentClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SegmentClip, CutsToTheBox) {
    const ClipCase& c = GetParam();
    double x0 = c.in[0], y0 = c.in[1], x1 = c.in[2], y1 = c.in[3];
    ASSERT_EQ(ClipSegment(x0, y0, x1, y1, kBox), c.kept);
    const double* want = c.kept ? c.out : c.in;
    const double got[4] = {x0, y0, x1, y1};
    for (int i = 0; i < 4; ++i) {
        if (std::isnan(want[i])) {
            EXPECT_TRUE(std::isnan(got[i])) << "coordinate " << i;
        } else if (c.kept) {
            EXPECT_NEAR(got[i], want[i], 1e-9) << "coordinate " << i;
        } else {
            EXPECT_EQ(got[i], want[i]) << "coordinate " << i;  // left exactly as it was
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentClip,
    ::testing::Values(
        ClipCase{"BothEndsInside", {1.25, 2.5, 9.75, 3}, true, {1.25, 2.5, 9.75, 3}},
        ClipCase{"OnTheEdges", {0, 10, 10, 0}, true, {0, 10, 10, 0}},
        ClipCase{"OneEndFarLeft", {-1e308, 5, 7, 5}, true, {0, 5, 7, 5}},
        ClipCase{"AcrossTwoCorners", {-10, -10, 20, 20}, true, {0, 0, 10, 10}},
        ClipCase{"AcrossTheWholeRangeOfDouble", {-1e308, -1e308, 1e308, 1e308}, true, {0, 0, 10, 10}},
        ClipCase{"SteepThroughTopAndBottom", {4, -30, 6, 30}, true, {5, 0, 5 + 1.0 / 3, 10}},
        ClipCase{"TouchesOneCorner", {-5, 5, 5, -5}, true, {0, 0, 0, 0}},
        ClipCase{"WhollyBeyondOneSide", {11, 0, 20, 10}, false, {}},
        ClipCase{"PassesOutsideACorner", {-6, 5, 5, -6}, false, {}},
        ClipCase{"PointOutside", {-1, -1, -1, -1}, false, {}},
        ClipCase{"EndNotANumber", {kNaN, 5, 5, 5}, false, {}},
        ClipCase{"EndInfinite", {-kInf, 5, 5, 5}, false, {}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

}  // namespace
