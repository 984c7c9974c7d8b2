// The drain of the request queues with recording runners: the order by kind,
// requests that arrive while one runs, a runner that fails, and the busy
// flag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/request_queues.h"

namespace {

// Records each run as "<kind> <request>"; `during` may queue more requests
// (as a real runner's message pump lets other instances do) or fail.
class RecordingRunner final : public RequestRunner {
public:
    explicit RecordingRunner(RequestQueues& queues) : queues_(queues) {}

    void HotScan() override { Run("scan"); }
    bool CanHotScan() const override { return canScan; }
    void RunFb2Migration(const std::string& request) override { Run("migration " + request); }
    void RunQlpImport(const std::string& request) override { Run("description " + request); }
    void RunCommandLineImport(const std::string& request) override { Run("import " + request); }

    bool canScan = true;
    std::vector<std::string> runs;
    std::vector<bool> busyDuringRuns;
    std::function<void(const std::string& run, RequestQueues& queues)> during;

private:
    void Run(const std::string& run) {
        runs.push_back(run);
        busyDuringRuns.push_back(queues_.RequestsBusy);
        if (during) during(run, queues_);
    }

    RequestQueues& queues_;
};

HandOverRequest Import(const std::string& file) {
    return {RequestKind::CommandLineImport, file};
}
HandOverRequest Migration(const std::string& list) {
    return {RequestKind::Migration, list};
}
HandOverRequest Description(const std::string& file) {
    return {RequestKind::ImportDescription, file};
}
const HandOverRequest kHotScan{RequestKind::HotScan, ""};

TEST(RequestDrainTest, RequestsRunByKindThenInArrivalOrder) {
    const struct {
        const char* name;
        std::vector<HandOverRequest> arrivals;
        std::vector<std::string> runs;
    } cases[] = {
        {"imports and a scan during start-up",
         {Import("a"), Import("b"), kHotScan, Import("c")},
         {"scan", "import a", "import b", "import c"}},
        {"every kind, arriving backwards",
         {Import("i"), Description("d"), Migration("m"), kHotScan},
         {"scan", "migration m", "description d", "import i"}},
        {"two scans before a drain give one",
         {kHotScan, Migration("m"), kHotScan},
         {"scan", "migration m"}},
        {"a request of no kind queues nothing", {{RequestKind::None, "x"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RequestQueues queues;
        for (const HandOverRequest& request : c.arrivals)
            queues.Add(request);
        RecordingRunner runner(queues);
        DrainRequests(queues, runner);
        EXPECT_EQ(runner.runs, c.runs);
        EXPECT_FALSE(queues.RequestsBusy);
        EXPECT_FALSE(queues.HotScanPending);
        EXPECT_TRUE(queues.MigrationQueue.empty());
        EXPECT_TRUE(queues.ImportDescriptionQueue.empty());
        EXPECT_TRUE(queues.CommandLineQueue.empty());
    }
}

TEST(RequestDrainTest, ARequestArrivingWhileOneRunsIsTakenUpByTheRunningDrain) {
    RequestQueues queues;
    queues.Add(Import("a"));
    queues.Add(Import("b"));
    RecordingRunner runner(queues);
    runner.during = [](const std::string& run, RequestQueues& waiting) {
        if (run != "import a") return;
        // Another instance hands in a migration and a scan while the first
        // import pumps messages: both are only queued.
        waiting.Add(Migration("m"));
        waiting.Add(kHotScan);
    };
    DrainRequests(queues, runner);
    EXPECT_EQ(runner.runs,
              (std::vector<std::string>{"import a", "scan", "migration m", "import b"}));
    EXPECT_EQ(runner.busyDuringRuns, std::vector<bool>(4, true));
    EXPECT_FALSE(queues.RequestsBusy);
}

TEST(RequestDrainTest, ADrainStartedFromInsideARunLeavesTheWorkToTheRunningDrain) {
    RequestQueues queues;
    queues.RequestsBusy = false;
    queues.Add(Import("a"));
    queues.Add(Import("b"));
    RecordingRunner runner(queues);
    runner.during = [&runner](const std::string& run, RequestQueues& running) {
        if (run != "import a") return;
        // A modal command inside the run ends with its own drain.
        running.Add(Import("c"));
        DrainRequests(running, runner);
        EXPECT_TRUE(running.RequestsBusy) << "the outer drain is still running";
        EXPECT_EQ(runner.runs.size(), 1u) << "nothing ran twice or out of turn";
    };
    DrainRequests(queues, runner);
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"import a", "import b", "import c"}));
    EXPECT_FALSE(queues.RequestsBusy);
    EXPECT_FALSE(queues.Draining);
}

TEST(RequestDrainTest, TheQueuesStartBusySoThatStartUpOnlyQueues) {
    RequestQueues queues;
    EXPECT_TRUE(queues.RequestsBusy);
    RecordingRunner runner(queues);
    DrainRequests(queues, runner);
    EXPECT_TRUE(runner.runs.empty());
    EXPECT_FALSE(queues.RequestsBusy) << "an empty drain ends idle as well";
}

}  // namespace

// A scan that cannot run now neither blocks the other requests nor makes the
// drain spin on it; it waits, pending, for a drain when it can run.
TEST(RequestDrainTest, AScanThatCannotRunNowStaysPendingWhileTheOthersRun) {
    RequestQueues queues;
    queues.Add(kHotScan);
    queues.Add(Import("a"));
    queues.Add(Migration("m"));
    RecordingRunner runner(queues);
    runner.canScan = false;
    DrainRequests(queues, runner);
    EXPECT_EQ(runner.runs, (std::vector<std::string>{"migration m", "import a"}));
    EXPECT_TRUE(queues.HotScanPending);
    EXPECT_FALSE(queues.RequestsBusy);

    runner.canScan = true;
    DrainRequests(queues, runner);
    EXPECT_EQ(runner.runs.back(), "scan");
    EXPECT_FALSE(queues.HotScanPending);
}
