/*
 * Reads the real-time clock once during static initialization and returns that same value on each
 * call.
 */
#include "platform/program_start.h"

namespace platform {
namespace {

timespec Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

const timespec kStart = Now();

}  // namespace

const timespec& ProgramStart() {
    return kStart;
}

}  // namespace platform
