/*
 * Keeps a running count in the profile, so that it survives from one start to the next.
 */
#include "app/core/upgrade_counter.h"

#include "app/core/profile_store.h"

namespace {
constexpr unsigned kStartsPerGuide = 10;
}

bool CountStartForUpgradeGuide(ProfileStore& profile) {
    if (profile.GetInt("NeverShowUpgradeMessage", 0) != 0) return false;
    const unsigned count = static_cast<unsigned>(profile.GetInt("StartCount", 0)) + 1;
    const bool due = count >= kStartsPerGuide;
    // With 9 stored, count becomes 10: 0 is written.
    profile.WriteInt("StartCount", due ? 0 : static_cast<int>(count));
    return due;
}
