// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing is allocated per event: once warmed up, a drag step (CalcAngles,
// clear, DrawAngleMarks), a flood fill and drawing the overlay lines' layer
// again allocate no memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "tests/support/star_fixtures.h"
#include "canvas/surface_image.h"
#include "window/overlay_layer.h"

namespace {

// Counts allocations made through operator new while `counting` is set.
// Single-threaded, like the applet.
bool counting = false;
long allocations = 0;

void* Allocate(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

template <typename F>
long AllocationsDuring(F&& f) {
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations;
}

std::vector<int>* kept = nullptr;

// The counter itself: it sees an allocation when one happens.
TEST(Allocation, CounterSeesAnAllocation) {
    const long during = AllocationsDuring([] { kept = new std::vector<int>(1000); });
    delete kept;
    EXPECT_GE(during, 1);
}

TEST(Allocation, DragStepAllocatesNothingOnceWarmedUp) {
    Figure f = Computed(InitialStar);
    SurfaceImage image;
    int repaints = 0;
    image.setChangeListener([&repaints] { ++repaints; });
    DrawAngleMarks(f.star, f.texts, image);  // warm-up: the fill's buffers grow here
    const long during = AllocationsDuring([&] {
        for (int step = 0; step < 50; ++step) {
            f.star.C.x += 1;
            f.star.C.y -= 1;
            MarkStep(f.star, f.texts, image);
        }
    });
    EXPECT_EQ(during, 0);
    EXPECT_EQ(repaints, 1);  // nobody took the changes in between
}

TEST(Allocation, RepeatedFillsReuseTheirBuffers) {
    SurfaceImage image(64, 48);
    image.setFillMode(FillMode::Solid);
    image.setFillColor(PaletteColor(9));
    image.FloodFill(10, 10, PaletteColor(0));  // warm-up over the whole image
    const long during = AllocationsDuring([&] {
        for (int i = 0; i < 300; ++i) {  // past the wrap of the visit stamp
            image.setFillColor(PaletteColor(9 + i % 6));
            image.FloodFill(i % 64, i % 48, PaletteColor(0));
        }
    });
    EXPECT_EQ(during, 0);
    EXPECT_EQ(image.pixel(63, 47), PaletteColor(9 + 299 % 6));
}

// The star's edges on their layer while a tip walks back and forth: the
// second walk draws lines no longer than the first.
TEST(Allocation, OverlayLayerRedrawsAllocateNothingOnceWarmedUp) {
    const double x[5] = {425, 640, 560, 290, 210}, y[5] = {95, 250, 500, 500, 250};
    std::vector<OverlayLineShape> lines;
    for (int i = 0; i < 5; ++i) lines.push_back({x[i], y[i], x[(i + 2) % 5], y[(i + 2) % 5], 4, 0});
    OverlayLayer layer;
    layer.Draw(lines, SurfaceImage::kWidth, SurfaceImage::kHeight, true);
    const auto walk = [&] {
        for (int step = 0; step < 200; ++step) {
            const double tx = 425 + (step % 100) * 3 - 150, ty = 95 + (step % 50) * 4;
            lines[0].x1 = lines[3].x2 = tx;
            lines[0].y1 = lines[3].y2 = ty;
            layer.Draw(lines, SurfaceImage::kWidth, SurfaceImage::kHeight, false);
        }
    };
    walk();
    EXPECT_EQ(AllocationsDuring(walk), 0);
}

}  // namespace
