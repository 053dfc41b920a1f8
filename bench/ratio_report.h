// Console output of Google Benchmark plus, at the end, the speed-up of each fast version over
// its literal reference. Benchmarks meant to be compared are named "<case>/reference" and
// "<case>/fast".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const std::string name = run.benchmark_name();
            const size_t slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            secondsByCase_[name.substr(0, slash)][name.substr(slash + 1)] = seconds;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %14s %14s %10s\n", "reference / fast", "reference", "fast", "ratio");
        for (const auto& [name, times] : secondsByCase_) {
            const auto ref = times.find("reference");
            const auto fast = times.find("fast");
            if (ref == times.end() || fast == times.end() || fast->second <= 0) continue;
            std::printf("%-34s %11.3f ms %11.4f ms %9.0fx\n", name.c_str(), ref->second * 1e3, fast->second * 1e3,
                        ref->second / fast->second);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::map<std::string, double>> secondsByCase_;
};

// Runs the registered benchmarks with the ratio summary at the end.
inline int runWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
