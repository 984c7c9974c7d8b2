#include "app/core/window_placement.h"

#include <algorithm>

#include "app/core/profile_store.h"

std::optional<QRect> InitialFramePlacement(const ProfileStore& profile, QSize screen) {
    int width = profile.GetInt("MainFrameWidth", 0);
    int height = profile.GetInt("MainFrameHeight", 0);
    if (width == 0 || height == 0) return std::nullopt;
    width = std::min(width, screen.width());
    height = std::min(height, screen.height());
    const int left = profile.GetInt("MainFrameLeft", (screen.width() - width) / 2);
    const int top = profile.GetInt("MainFrameTop", (screen.height() - height) / 2);
    return QRect(left, top, width, height);
}

void SaveFramePlacement(ProfileStore& profile, const QRect& normalGeometry) {
    profile.WriteInt("MainFrameWidth", normalGeometry.width());
    profile.WriteInt("MainFrameHeight", normalGeometry.height());
    profile.WriteInt("MainFrameLeft", normalGeometry.left());
    profile.WriteInt("MainFrameTop", normalGeometry.top());
}
