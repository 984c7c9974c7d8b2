#include "ocr/background_recognition.h"

#include <QEventLoop>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ocr {
namespace {

// One piece of work handed to Run: its own cancel request, so that a cancel
// reaches the work it was meant for and no later one.
struct Job {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    short status = kOcrOk;  // written by the worker before done
};

}  // namespace

struct BackgroundRecognition::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool running = false;
    bool stopping = false;

    // Lives in the caller's thread; the worker posts to it whenever a task
    // returns, which ends the caller's wait in progress.
    QObject notifier;
    QEventLoop* loop = nullptr;    // the caller's wait in progress
    std::shared_ptr<Job> current;  // the job of the latest Run
    std::thread thread;

    Worker() : thread([this] { Serve(); }) {}

    void Serve() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !tasks.empty(); });
                if (tasks.empty()) return;
                task = std::move(tasks.front());
                tasks.pop_front();
                running = true;
            }
            task();
            {
                const std::lock_guard lock(mutex);
                running = false;
            }
            QMetaObject::invokeMethod(
                &notifier, [this] { EndWait(); }, Qt::QueuedConnection);
        }
    }

    void Hand(std::function<void()> task) {
        {
            const std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    }

    bool Idle() {
        const std::lock_guard lock(mutex);
        return tasks.empty() && !running;
    }

    void EndWait() const {
        if (loop != nullptr) loop->quit();
    }

    // Processes the caller's events until `ended` answers true.
    template <typename Ended>
    void PumpUntil(const Ended& ended) {
        while (!ended()) {
            QEventLoop wait;
            loop = &wait;
            wait.exec();
            loop = nullptr;
        }
    }
};

BackgroundRecognition::BackgroundRecognition() : worker_(std::make_unique<Worker>()) {}

BackgroundRecognition::~BackgroundRecognition() {
    {
        const std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    worker_->wake.notify_one();
    worker_->thread.join();
}

RecognitionRun BackgroundRecognition::Run(Work work) {
    auto job = std::make_shared<Job>();
    worker_->current = job;
    worker_->PumpUntil([&] { return job->cancel || worker_->Idle(); });
    if (job->cancel) return {};
    worker_->Hand([job, work = std::move(work)] {
        job->status = work([job](int) { return job->cancel.load(); });
        job->done = true;
    });
    worker_->PumpUntil([&] { return job->cancel || job->done; });
    if (!job->done) return {};
    return {.finished = true, .status = job->status};
}

void BackgroundRecognition::Cancel() {
    if (worker_->current) worker_->current->cancel = true;
    worker_->EndWait();
}

void BackgroundRecognition::Post(std::function<void()> work) {
    worker_->Hand(std::move(work));
}

bool BackgroundRecognition::Busy() const {
    return !worker_->Idle();
}

}  // namespace ocr
