/*
 * Compares each named point with a target read once from the environment and kills the process
 * when the matching point has been passed often enough.
 */
#include "platform/crash_point.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

struct Target {
    std::string point;
    long pass = 1;
};

std::optional<Target> ReadTarget() {
    const char* value = std::getenv("MB_CRASH_POINT");
    if (value == nullptr || *value == '\0') return std::nullopt;
    const std::string_view text(value);
    const std::size_t mark = text.rfind('#');
    Target target{std::string(text.substr(0, mark))};
    // For "save#3" the mark is at 4, so the point is "save" and the pass 3. Passes count from 1,
    // so pass 0 never fires.
    if (mark != std::string_view::npos) target.pass = std::strtol(value + mark + 1, nullptr, 10);
    return target;
}

}  // namespace

void CrashPoint(std::string_view point) {
    static const std::optional<Target> target = ReadTarget();
    static long passes = 0;
    if (!target || target->point != point) return;
    if (++passes == target->pass) ::kill(::getpid(), SIGKILL);
}

}  // namespace platform
