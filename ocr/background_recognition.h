// Runs recognition work on one worker thread of its own while the calling
// (user-interface) thread keeps pumping its events, so that a dialog stays
// responsive during the engine's layout analysis, when the engine calls no
// monitor. The caller owns the runner; the work it hands over must capture
// only what outlives the runner, whose destructor waits for the work in hand.
// Nothing but the work handed here runs on the worker thread, one piece at a
// time, in the order handed over.
#pragma once

#include <functional>
#include <memory>

#include "ocr/ocr_engine.h"

namespace ocr {

// The end of one Run.
struct RecognitionRun {
    // False when Cancel ended the wait before the work returned; the work
    // may then still be running, and the next Run (or the destructor) waits
    // for it before anything else touches what it uses.
    bool finished = false;
    short status = kOcrOk;  // the work's result, when finished
};

class BackgroundRecognition {
public:
    using Work = std::function<short(const RecognitionMonitor& monitor)>;

    BackgroundRecognition();
    ~BackgroundRecognition();
    BackgroundRecognition(const BackgroundRecognition&) = delete;
    BackgroundRecognition& operator=(const BackgroundRecognition&) = delete;

    // Waits, pumping events, for the work handed over before, then runs
    // `work` on the worker thread and pumps events until it returns or
    // Cancel is called. `monitor` answers true once Cancel was called during
    // this run. Not to be called again from the events it pumps.
    RecognitionRun Run(Work work);
    // Asks the running work to stop (its monitor answers true) and ends the
    // wait of Run at once.
    void Cancel();
    // Hands `work` to the worker thread after the work in hand, without
    // waiting for it (the end of an object the cancelled work still uses).
    void Post(std::function<void()> work);
    // True while work handed over has not returned.
    bool Busy() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace ocr
