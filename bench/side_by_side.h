// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a benchmark and its reference in one process, repetitions randomly
// interleaved, and prints one line
//   NAME ratio=X target=Y MEASURED=... ns REFERENCE=... ns
// from the medians of the repetitions, so that a slow spell of the machine
// weighs on both sides alike. Flags given on the command line come after
// the defaults and override them.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "canvas/surface_image.h"

namespace side_by_side {

// The reference of every ratio: one full copy of the surface image
// (846 x 630 pixels of 4 bytes).
inline void BM_FullCopy(benchmark::State& state) {
    const std::size_t n = std::size_t(SurfaceImage::kWidth) * SurfaceImage::kHeight;
    std::vector<Rgb> from(n, PaletteColor(15)), to(n, PaletteColor(0));
    for (auto _ : state) {
        std::copy(from.begin(), from.end(), to.begin());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(n * sizeof(Rgb)));
}

// Keeps the median real time per iteration of each benchmark while
// printing as usual.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                singles[name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median of the repetitions (a single run is its own median).
    double Median(const std::string& name) const {
        const auto m = medians.find(name);
        if (m != medians.end()) return m->second;
        const auto s = singles.find(name);
        if (s == singles.end() || s->second.empty()) return -1;
        std::vector<double> v = s->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

private:
    std::map<std::string, double> medians;
    std::map<std::string, std::vector<double>> singles;
};

// Runs every registered benchmark and prints the ratio line for
// `measured` against `reference`. Returns the exit status: 1 when either
// did not run.
inline int RunAndReport(int argc, char** argv, const char* name, const char* measured,
                        const char* measuredLabel, const char* reference,
                        const char* referenceLabel, double target) {
    std::vector<std::string> args = {argv[0], "--benchmark_repetitions=25",
                                     "--benchmark_enable_random_interleaving=true",
                                     "--benchmark_min_time=0.05",
                                     "--benchmark_report_aggregates_only=true",
                                     "--benchmark_color=false"};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> ptrs;
    for (std::string& a : args) ptrs.push_back(a.data());
    int count = int(ptrs.size());
    ptrs.push_back(nullptr);
    benchmark::Initialize(&count, ptrs.data());
    if (benchmark::ReportUnrecognizedArguments(count, ptrs.data())) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double m = reporter.Median(measured), r = reporter.Median(reference);
    if (m < 0 || r <= 0) {
        std::fprintf(stderr, "%s: %s or %s did not run\n", name, measured, reference);
        return 1;
    }
    std::printf("%s ratio=%.3f target=%g %s=%.0f ns %s=%.0f ns\n", name, m / r, target,
                measuredLabel, m, referenceLabel, r);
    std::fflush(stdout);
    return 0;
}

}  // namespace side_by_side
