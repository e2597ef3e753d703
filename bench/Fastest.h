#pragma once

// Shared by the benchmarks: the machine may be busy, so each figure is the fastest of five
// repetitions, and the reporter keeps those figures for the ratios printed after the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace TavrelBench {

inline double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Keeps each benchmark's fastest time per iteration, in the unit it was registered with, by its
// name, or name + "/" + arguments ("Walk/years:5") for a benchmark registered with arguments.
class Collect : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> fastest;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
                fastest[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
                    r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace TavrelBench

#define TAVREL_BENCH(fn)                                                        \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics( \
        "min", TavrelBench::Fastest)
