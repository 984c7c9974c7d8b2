// The worker-thread runner: the work runs on one thread of its own while the
// caller's events keep coming, a cancel ends the caller's wait at once and
// reaches the work through its monitor, and nothing touches the work's
// objects before it has returned.
#include "ocr/background_recognition.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/support/app_object.h"

namespace {

using namespace std::chrono_literals;

// A gate the work waits at until the test opens it; a work left waiting
// for longer than the bound fails instead of hanging the test.
class Gate {
public:
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    bool Pass() {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, 20s, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

class BackgroundRecognitionTest : public testing::Test {
protected:
    QCoreApplication& application = testing_support::EnsureAppObject<QCoreApplication>();
};

TEST_F(BackgroundRecognitionTest, WorkRunsOnOneWorkerThreadWhileTheCallersEventsAreProcessed) {
    ocr::BackgroundRecognition runner;
    std::vector<std::thread::id> threads;
    for (short status : {short{0}, short{4}}) {
        // The work can only return once a timer of the calling thread fired.
        Gate timerFired;
        QTimer::singleShot(0, [&] { timerFired.Open(); });
        const ocr::RecognitionRun run = runner.Run([&](const ocr::RecognitionMonitor&) {
            threads.push_back(std::this_thread::get_id());
            return timerFired.Pass() ? status : short{-1};
        });
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.status, status);
    }
    ASSERT_EQ(threads.size(), 2U);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[0], threads[1]);
}

// The work stands for a layout analysis, which asks no monitor until it
// ends: the cancel ends the caller's wait while it still runs, and the next
// run starts only after it has returned.
TEST_F(BackgroundRecognitionTest, CancelEndsTheWaitAtOnceAndTheNextRunWaitsForTheWork) {
    ocr::BackgroundRecognition runner;
    Gate layoutDone;
    std::atomic<bool> firstReturned = false;
    std::atomic<bool> monitorAnswered = false;
    QTimer::singleShot(0, [&] { runner.Cancel(); });
    const ocr::RecognitionRun cancelled = runner.Run([&](const ocr::RecognitionMonitor& monitor) {
        layoutDone.Pass();
        monitorAnswered = monitor(50);
        firstReturned = true;
        return ocr::kOcrCancelled;
    });
    EXPECT_FALSE(cancelled.finished);
    EXPECT_TRUE(runner.Busy()) << "the work is still in its layout analysis";
    EXPECT_FALSE(firstReturned);

    QTimer::singleShot(0, [&] { layoutDone.Open(); });
    bool sawFirstReturned = false;
    bool nextMonitor = true;
    const ocr::RecognitionRun next = runner.Run([&](const ocr::RecognitionMonitor& monitor) {
        sawFirstReturned = firstReturned;
        nextMonitor = monitor(0);
        return ocr::kOcrOk;
    });
    EXPECT_TRUE(next.finished);
    EXPECT_TRUE(monitorAnswered) << "the cancelled work was asked to stop";
    EXPECT_TRUE(sawFirstReturned);
    EXPECT_FALSE(nextMonitor) << "a cancel reaches only the run it was meant for";
}

TEST_F(BackgroundRecognitionTest, PostedWorkRunsAfterTheWorkInHandBeforeTheRunnerEnds) {
    std::vector<std::string> order;
    Gate layoutDone;
    {
        ocr::BackgroundRecognition runner;
        QTimer::singleShot(0, [&] { runner.Cancel(); });
        runner.Run([&](const ocr::RecognitionMonitor&) {
            layoutDone.Pass();
            order.push_back("recognised");
            return ocr::kOcrOk;
        });
        runner.Post([&] { order.push_back("closed"); });
        layoutDone.Open();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"recognised", "closed"}));
}

}  // namespace
