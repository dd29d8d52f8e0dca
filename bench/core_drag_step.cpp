// SPDX-License-Identifier: GPL-3.0-or-later
// One step of a tip drag (CalcAngles, clear, DrawAngleMarks on the initial
// star) beside one full copy of the surface image, in the same process, so
// that the ratio step / copy does not depend on the machine.
#include <benchmark/benchmark.h>

#include "bench/side_by_side.h"
#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "tests/support/star_fixtures.h"
#include "canvas/surface_image.h"
#include "tests/support/surface_image_probe.h"

namespace {

void BM_DragStep(benchmark::State& state) {
    Figure f = Computed(InitialStar);
    SurfaceImage image;
    image.setPenWidth(3);
    DrawAngleMarks(f.star, f.texts, image);  // warm up: the first clear has work to do
    for (auto _ : state) {
        MarkStep(f.star, f.texts, image);
        benchmark::DoNotOptimize(image);
        benchmark::ClobberMemory();
    }
    state.counters["tiles"] = SurfaceImageProbe::PaintedTileCount(image);
}

BENCHMARK(BM_DragStep);
BENCHMARK(side_by_side::BM_FullCopy);

}  // namespace

int main(int argc, char** argv) {
    return side_by_side::RunAndReport(argc, argv, "drag-step", "BM_DragStep", "step",
                                      "side_by_side::BM_FullCopy", "copy", 0.5);
}
