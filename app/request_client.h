// The sending end of the hand-over: a second instance delivers its request to
// the running one and waits, bounded, for the answer.
#pragma once

#include <chrono>
#include <string>

#include "app/core/hand_over.h"

enum class HandOverResult {
    Queued,        // the running instance has queued the request
    Refused,       // the running instance has refused it
    NotDelivered,  // no running instance took the whole request
    // The whole request was delivered but no answer came in time: the running
    // instance reads it and carries it out once it responds again.
    NoAnswerYet,
};

struct HandOverTiming {
    // How long to keep trying to reach the running instance, which may still
    // be starting and not listening yet.
    std::chrono::milliseconds connectFor{10000};
    // How long to wait for the answer once the request is delivered. The
    // request is never sent twice, so it can never be queued twice.
    std::chrono::milliseconds answerWithin{10000};
};

HandOverResult SendHandOver(const std::string& socketPath, const HandOverRequest& request,
                            HandOverTiming timing = {});
