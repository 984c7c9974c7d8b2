/*
 * Runs fontconfig's FcInit on a background thread; if the thread cannot start, the destructor has
 * nothing to join.
 */
#include "platform/font_config_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform {

FontConfigWarmUp::FontConfigWarmUp() {
    try {
        worker_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigWarmUp::~FontConfigWarmUp() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace platform
