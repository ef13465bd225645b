#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, keeping the real time of each benchmark that ran to the end (and the
// median of repeated ones), so that a program can print its ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    // 0 for a benchmark that did not run.
    double Time(const std::string &name) const
    {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second;
    }
    // a / b, 0 when either did not run.
    double Ratio(const std::string &a, const std::string &b) const
    {
        return Time(a) > 0 && Time(b) > 0 ? Time(a) / Time(b) : 0.0;
    }

    // Median of the repetitions of each benchmark, by its name without the aggregate suffix.
    double Median(const std::string &name) const
    {
        const auto it = medians.find(name);
        return it == medians.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};
