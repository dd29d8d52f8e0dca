// SPDX-License-Identifier: GPL-3.0-or-later
// The records that spare the drag step and the repaint a pass over the
// whole image: one-pixel shapes remembered by their pixels (a limited number
// at a time), and the changed tiles that leave out what looks as it did.
// Whatever they leave out, a clear must still give the background, and a
// view that copies only the reported rectangles must still show the image.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "tests/support/case_name.h"
#include "tests/support/pixels.h"
#include "tests/support/star_fixtures.h"
#include "canvas/surface_image.h"
#include "tests/support/surface_image_probe.h"

namespace {

// A screen that shows the image by copying the rectangles TakeChanged
// reports, and nothing else.
class View {
public:
    explicit View(const SurfaceImage& image)
        : image_(image), shown_(std::size_t(image.width() * image.height()), kWhite) {}
    // Takes the changes; returns the first pixel that differs, or "".
    std::string Refresh(SurfaceImage& image) {
        for (const Rect& r : image.TakeChanged())
            for (int y = r.top; y < r.endY(); ++y)
                for (int x = r.left; x < r.endX(); ++x) shown_[Index(x, y)] = image.pixel(x, y);
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x)
                if (shown_[Index(x, y)] != image_.pixel(x, y))
                    return std::to_string(x) + "," + std::to_string(y);
        return {};
    }

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * image_.width() + x; }
    const SurfaceImage& image_;
    std::vector<Rgb> shown_;
};

// One drag step of tip C by (dx, dy): clear unless trailing, then the marks.
void DragStep(StarFigure& star, SurfaceImage& image, double dx, double dy, bool clear) {
    star.C.x += dx;
    star.C.y += dy;
    ReadoutTexts texts;
    MarkStep(star, texts, image, clear);
}

void MemoWriting(SurfaceImage& image) {
    image.setPenWidth(6);
    image.DrawLine(120, 260, 700, 330, PaletteColor(12));
    image.DrawLine(300, 80, 380, 560, PaletteColor(10));
    image.setPenWidth(3);
}

struct Session {
    const char* name;
    bool snapshot;  // memo writing and marks made the background first
    bool trail;     // nonClear: the steps are not cleared in between
};

std::ostream& operator<<(std::ostream& os, const Session& s) { return os << s.name; }

class DamageRecords : public ::testing::TestWithParam<Session> {};

// The initial star, over a print snapshot of memo writing and marks when
// the session asks for one.
StarFigure Start(const Session& s, SurfaceImage& image) {
    StarFigure star;
    star.Apply(InitialStar);
    if (s.snapshot) {
        MemoWriting(image);
        DragStep(star, image, 0, 0, false);
        image.MakeBackground();
    }
    return star;
}

// Thirty steps draw far more one-pixel lines and circles than are
// remembered at once; a clear must restore those that were let go too.
TEST_P(DamageRecords, ClearAfterManyShapesGivesTheBackground) {
    const Session& s = GetParam();
    SurfaceImage image;
    StarFigure star = Start(s, image);
    const std::vector<Rgb> background = image.Pixels();
    for (int step = 0; step < 30; ++step) DragStep(star, image, 7, step % 2 ? 5 : -3, !s.trail);
    image.Clear();
    EXPECT_EQ(SurfaceImageProbe::PaintedTileCount(image), 0);
    ASSERT_EQ(image.Pixels(), background);
}

// A drag with a repaint after every step, and a view that copies only what
// is reported: it shows the image after each step.
TEST_P(DamageRecords, ReportedTilesKeepAViewInStep) {
    const Session& s = GetParam();
    SurfaceImage image;
    View view(image);
    StarFigure star = Start(s, image);
    ASSERT_EQ(view.Refresh(image), "");
    const double moves[][2] = {{1, 0}, {0, 0}, {3, 2}, {-40, 25}, {0, 0}, {200, -90}, {-1, -1}};
    for (const auto& m : moves) {
        DragStep(star, image, m[0], m[1], !s.trail);
        ASSERT_EQ(view.Refresh(image), "") << "after a step of (" << m[0] << ", " << m[1] << ")";
    }
    // A right-button refresh: the same marks again.
    ReadoutTexts texts;
    MarkStep(star, texts, image);
    ASSERT_EQ(view.Refresh(image), "");
}

const Session kSessions[] = {
    {"WhiteBackground", false, false},
    {"WhiteBackgroundTrail", false, true},
    {"PrintSnapshot", true, false},
    {"PrintSnapshotTrail", true, true},
};

INSTANTIATE_TEST_SUITE_P(Sessions, DamageRecords, ::testing::ValuesIn(kSessions),
                         CaseName());

// One-pixel shapes whose last drawing is not white: a tile they cross is
// reported whenever it may look different, and left out only when it was
// and is all white.
TEST(DamageRecords, OnePixelShapesLeftInColorAreReported) {
    SurfaceImage image;
    View view(image);
    ASSERT_EQ(view.Refresh(image), "");
    const std::function<void()> steps[] = {
        [&] { image.DrawLine(10, 10, 500, 300, kBlack); },              // stays black
        [&] { image.DrawLine(10, 10, 500, 300, kWhite); },              // white again
        [&] { image.DrawCircle(400, 300, 60, PaletteColor(9)); },       // a blue circle
        [&] { image.DrawCircle(400, 300, 60, kWhite); },
        [&] {  // black, then white over it, then black across it
            image.DrawLine(0, 600, 845, 0, kBlack);
            image.DrawLine(0, 600, 845, 0, kWhite);
            image.DrawLine(0, 0, 845, 600, kBlack);
        },
        [&] { image.Clear(); },
    };
    int i = 0;
    for (const auto& step : steps) {
        step();
        ASSERT_EQ(view.Refresh(image), "") << "step " << i;
        ++i;
    }
    // A black and white outline over a white image changes nothing shown:
    // once its tiles are known to be white, drawing it is not reported.
    auto outline = [&image] {
        image.DrawLine(30, 40, 800, 500, kBlack);
        image.DrawCircle(300, 300, 40, kBlack);
        image.DrawCircle(300, 300, 40, kWhite);
        image.DrawLine(30, 40, 800, 500, kWhite);
    };
    outline();
    ASSERT_EQ(view.Refresh(image), "");
    outline();
    EXPECT_TRUE(image.HasChanged());
    EXPECT_TRUE(image.TakeChanged().empty());
}

// The run collector that both the image and the view turn their tile
// records into rectangles with, on a grid of 5 x 2 tiles whose last column
// and row the surface's edge cuts short (70 x 20 pixels in tiles of 16).
// Flags and the tiles report() turns down are given as rows of '1' and '0'.
struct RunsCase {
    const char* name;
    const char* flagged;  // "row0/row1"
    const char* turnedDown;
    std::vector<std::array<int, 4>> runs;  // each from x0, y0 up to x1, y1
};

std::ostream& operator<<(std::ostream& os, const RunsCase& c) { return os << c.name; }

std::vector<std::uint8_t> TileRows(const char* rows) {
    std::vector<std::uint8_t> flags;
    for (const char* p = rows; *p; ++p)
        if (*p != '/') flags.push_back(*p == '1');
    return flags;
}

class TileRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(TileRuns, JoinReportedNeighboursOfARowAndClearEveryFlag) {
    const RunsCase& c = GetParam();
    const TileGrid grid(70, 20, 16);
    const std::vector<std::uint8_t> flagged = TileRows(c.flagged);
    std::vector<std::uint8_t> flags = flagged;
    const std::vector<std::uint8_t> down = TileRows(c.turnedDown);
    ASSERT_EQ(flags.size(), std::size_t(grid.count()));
    std::vector<int> asked;
    std::vector<Rect> runs;
    TakeTileRuns(
        flags.data(), grid,
        [&](int index) {
            asked.push_back(index);
            return !down[std::size_t(index)];
        },
        [&](const Rect& r) { runs.push_back(r); });
    std::vector<int> flaggedTiles;
    for (int t = 0; t < grid.count(); ++t)
        if (flagged[std::size_t(t)]) flaggedTiles.push_back(t);
    EXPECT_EQ(asked, flaggedTiles) << "each flagged tile is asked about once, in order";
    EXPECT_EQ(flags, std::vector<std::uint8_t>(flags.size(), 0));
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& [x0, y0, x1, y1] = c.runs[i];
        EXPECT_EQ(runs[i], Rect::FromEnds(x0, y0, x1, y1)) << "run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, TileRuns,
    ::testing::Values(
        RunsCase{"Nothing", "00000/00000", "00000/00000", {}},
        RunsCase{"WholeSurface", "11111/11111", "00000/00000", {{0, 0, 70, 16}, {0, 16, 70, 20}}},
        RunsCase{"GapsSplitRuns", "11011/00001", "00000/00000", {{0, 0, 32, 16}, {48, 0, 70, 16}, {64, 16, 70, 20}}},
        RunsCase{"TurnedDownTileSplitsARun", "11111/01110", "00100/00000",
                 {{0, 0, 32, 16}, {48, 0, 70, 16}, {16, 16, 64, 20}}},
        RunsCase{"AllTurnedDown", "10101/01010", "10101/01010", {}},
        RunsCase{"RowsNeverJoin", "00001/10000", "00000/00000", {{64, 0, 70, 16}, {0, 16, 16, 20}}}),
    [](const ::testing::TestParamInfo<RunsCase>& info) { return std::string(info.param.name); });

}  // namespace
