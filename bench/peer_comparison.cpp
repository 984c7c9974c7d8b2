/*
 * Runs the benchmarks, then prints how the registered ones compare with their peers. Comparisons
 * gather in a shared list while namespace-scope objects are initialised, before main starts. The
 * reporter passes results on to the console and keeps one time per benchmark name; after the runs,
 * main looks up both names of each comparison and turns their times into a ratio.
 */
#include "bench/peer_comparison.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// A local static is built on first use, so a registration from another source file works whatever
// order the files' globals are initialised in.
std::vector<PeerComparison>& Comparisons() {
    static std::vector<PeerComparison> comparisons;
    return comparisons;
}

// The console report, remembering each benchmark's seconds per iteration:
// the first run of a name, or its median when repetitions are aggregated.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            // An aggregate's own name ends in "_median"; run_name lacks that suffix, so the median
            // replaces a single repetition's time under the same name.
            const std::string name = median ? run.run_name.str() : run.benchmark_name();
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (median || seconds_.count(name) == 0) seconds_[name] = seconds;
        }
    }

    // The seconds of the first benchmark the name matches; negative when none ran.
    double SecondsOf(const std::string& name) const {
        // Goes in name order, not run order. The slash keeps "Load" from matching "LoadAll" while
        // still accepting "Load/300".
        for (const auto& [run, seconds] : seconds_)
            if (run == name || run.rfind(name + "/", 0) == 0) return seconds;
        return -1;
    }

private:
    std::map<std::string, double> seconds_;
};

std::string Describe(const PeerComparison& comparison, const RecordingReporter& report) {
    const double ours = report.SecondsOf(comparison.ours);
    const double peer = report.SecondsOf(comparison.peer);
    char line[512];
    if (ours < 0 || peer <= 0) {
        std::snprintf(line, sizeof line, "%s against peer %s: not run", comparison.ours.c_str(),
                      comparison.peer.c_str());
        return line;
    }
    // With 8 s for a batch of 4 units, oursPerPeer 4 and a peer at 1 s: 8 / 4 / 1 = 2.00x.
    const double ratio = ours / comparison.oursPerPeer / peer;
    const char* verdict = comparison.goal <= 0 ? "" : ratio <= comparison.goal ? " met" : " MISSED";
    char goal[64] = "";
    if (comparison.goal > 0)
        std::snprintf(goal, sizeof goal, " (goal <= %.2fx%s)", comparison.goal, verdict);
    // Tests the whole iteration's time, not the time per unit; its text replaces a ratio goal's
    // when both are set.
    if (comparison.goalSeconds > 0) {
        std::snprintf(goal, sizeof goal, " (goal <= %.3f s%s)", comparison.goalSeconds,
                      ours <= comparison.goalSeconds ? " met" : " MISSED");
    }
    std::snprintf(line, sizeof line, "%s %.3f ms against peer %s %.3f ms: %.2fx%s",
                  comparison.ours.c_str(), ours * 1e3, comparison.peer.c_str(), peer * 1e3, ratio,
                  goal);
    return line;
}

}  // namespace

bool ComparePeer(PeerComparison comparison) {
    Comparisons().push_back(std::move(comparison));
    return true;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    std::string all;
    for (const PeerComparison& comparison : Comparisons()) {
        const std::string line = Describe(comparison, report);
        std::printf("%s\n", line.c_str());
        all += (all.empty() ? "" : "; ") + line;
    }
    std::printf("peers: %s\n", all.empty() ? "none registered" : all.c_str());
    // A missed goal shows only in the printed lines; the exit status stays 0.
    return 0;
}
