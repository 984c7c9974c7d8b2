/*
 * Turns stored frame numbers into a rectangle and back, and fits rectangles to a screen. Saving
 * and opening share the same four profile keys.
 */
#include "app/core/window_placement.h"

#include <algorithm>
#include <utility>

#include "app/core/profile_store.h"

std::optional<QRect> InitialFramePlacement(const ProfileStore& profile, QSize screen) {
    int width = profile.GetInt("MainFrameWidth", 0);
    int height = profile.GetInt("MainFrameHeight", 0);
    // Checked before the cut to the screen, so 0 means only "nothing stored".
    if (width == 0 || height == 0) return std::nullopt;
    width = std::min(width, screen.width());
    height = std::min(height, screen.height());
    // The default uses the width already cut: 800 on a 1920 screen gives 560.
    const int left = profile.GetInt("MainFrameLeft", (screen.width() - width) / 2);
    const int top = profile.GetInt("MainFrameTop", (screen.height() - height) / 2);
    return QRect(left, top, width, height);
}

namespace {

// The start and length of one direction of a rectangle brought onto the
// screen's span [low, low + span).
std::pair<int, int> ClampSpan(int start, int length, int low, int span) {
    // Returning here keeps clamp's upper bound from falling below low, which std::clamp does not
    // allow. Start 1800, length 400 on [0, 1920) gives 1520.
    if (length > span) return {low, span};
    return {std::clamp(start, low, low + span - length), length};
}

}  // namespace

QRect ClampToScreen(const QRect& rect, const QRect& screen) {
    const auto [x, width] = ClampSpan(rect.x(), rect.width(), screen.x(), screen.width());
    const auto [y, height] = ClampSpan(rect.y(), rect.height(), screen.y(), screen.height());
    return QRect(x, y, width, height);
}

void SaveFramePlacement(ProfileStore& profile, const QRect& normalGeometry) {
    profile.WriteInt("MainFrameWidth", normalGeometry.width());
    profile.WriteInt("MainFrameHeight", normalGeometry.height());
    profile.WriteInt("MainFrameLeft", normalGeometry.left());
    profile.WriteInt("MainFrameTop", normalGeometry.top());
}
