#include "RatioReporter.h"

#include <cstdio>

namespace kaldor::bench {

namespace {

// The time in seconds, so that runs of different units compare.
double seconds(double value, benchmark::TimeUnit unit)
{
    return value / benchmark::GetTimeUnitMultiplier(unit);
}

} // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        if (r.error_occurred)
            continue;
        // A repeated run counts with the median of its repetitions, which a
        // passing disturbance of the machine does not move: the median is
        // reported after the repetitions and takes their place.
        if ((r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") ||
            (r.run_type == Run::RT_Iteration && r.iterations > 0))
            m_times[r.run_name.str()] = Time{r.GetAdjustedRealTime(), r.time_unit};
    }
}

double RatioReporter::time(const std::string& name) const
{
    const auto it = m_times.find(name);
    return it == m_times.end() ? -1.0 : it->second.value;
}

double RatioReporter::printRatio(const std::string& label, const std::string& ours, const std::string& reference,
                                 double goal) const
{
    const auto o = m_times.find(ours);
    const auto r = m_times.find(reference);
    if (o == m_times.end() || r == m_times.end())
        return -1.0;
    const double referenceSeconds = seconds(r->second.value, r->second.unit);
    if (referenceSeconds <= 0)
        return -1.0;
    const double ratio = seconds(o->second.value, o->second.unit) / referenceSeconds;
    std::printf("%s: %s / %s = %.2f (%.3f %s, %.3f %s)", label.c_str(), ours.c_str(), reference.c_str(), ratio,
                o->second.value, benchmark::GetTimeUnitString(o->second.unit), r->second.value,
                benchmark::GetTimeUnitString(r->second.unit));
    if (goal > 0)
        std::printf(", goal: at most %.2f", goal);
    std::printf("\n");
    std::fflush(stdout);
    return ratio;
}

} // namespace kaldor::bench
