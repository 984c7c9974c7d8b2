// Where the main window and the search sheet open, from the placement saved
// in the profile.
#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class ProfileStore;

// The stored size cut to the screen, at the stored position (used as it is,
// also off the screen) or, when none is stored, centred on the screen.
// Nothing when no size is stored (a stored width or height of 0): the window
// system then places the window.
std::optional<QRect> InitialFramePlacement(const ProfileStore& profile, QSize screen);

// Stores the window's normal (not maximised or minimised) rectangle.
void SaveFramePlacement(ProfileStore& profile, const QRect& normalGeometry);

// `rect` brought onto `screen`, each direction alone: wider than the screen
// it takes the screen's width at its left edge; else a rectangle left of the
// screen moves right to its edge, and one reaching past the right edge moves
// left to end there. The same for the height against top and bottom.
QRect ClampToScreen(const QRect& rect, const QRect& screen);
