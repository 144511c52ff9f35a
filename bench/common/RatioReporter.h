// The console report of a benchmark program that also keeps the time per
// iteration of every run, so that the program can print, after the runs,
// how its own code compares with the reference doing the same job.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kaldor::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Real time per iteration of the named run in its unit (of a repeated
    // run, the median of its repetitions); negative when it did not run or
    // failed.
    double time(const std::string& name) const;

    // Prints one line "label: ours / reference = R (ours T, reference T)"
    // with ", goal: at most G" when a goal is given, and returns R; prints
    // nothing and returns a negative value when either run is missing.
    double printRatio(const std::string& label, const std::string& ours, const std::string& reference,
                      double goal = 0) const;

private:
    struct Time {
        double value = 0;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
    };
    std::map<std::string, Time> m_times;
};

} // namespace kaldor::bench
