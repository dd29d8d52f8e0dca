// One step of a tip drag (CalcAngles, clear, DrawAngleMarks on the initial
// star) beside one full copy of the surface image, in the same process, so
// that the ratio step / copy does not depend on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "window/surface_image.h"

namespace {

void BM_DragStep(benchmark::State& state) {
    StarFigure star;
    star.Apply(InitialStar);
    ReadoutTexts texts;
    SurfaceImage image;
    image.setPenWidth(3);
    CalcAngles(star, texts);
    DrawAngleMarks(star, texts, image);  // warm up: the first clear has work to do
    for (auto _ : state) {
        CalcAngles(star, texts);
        image.Clear();
        DrawAngleMarks(star, texts, image);
        benchmark::DoNotOptimize(image.bits());
        benchmark::ClobberMemory();
    }
    state.counters["tiles"] = image.PaintedTileCount();
}

void BM_FullCopy(benchmark::State& state) {
    const std::size_t n = std::size_t(SurfaceImage::kWidth) * SurfaceImage::kHeight;
    std::vector<Rgb> from(n, PaletteColor(15)), to(n, PaletteColor(0));
    for (auto _ : state) {
        std::copy(from.begin(), from.end(), to.begin());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(n * sizeof(Rgb)));
}

BENCHMARK(BM_DragStep);
BENCHMARK(BM_FullCopy);

// Keeps the real time per iteration of each benchmark while printing as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the output is often piped
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nanos[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanos;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto step = reporter.nanos.find("BM_DragStep");
    const auto copy = reporter.nanos.find("BM_FullCopy");
    if (step == reporter.nanos.end() || copy == reporter.nanos.end() || copy->second <= 0) return 0;
    std::printf("drag-step ratio=%.3f step=%.0f ns copy=%.0f ns\n", step->second / copy->second,
                step->second, copy->second);
    return 0;
}
