#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, keeping the mean real time of each benchmark that ran to the end, so
// that a program can print its ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (!run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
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

    std::map<std::string, double> times;
};
