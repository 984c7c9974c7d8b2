// The count of plain starts (no request on the command line) behind the
// upgrade guide, which shows at every tenth one unless the user turned it off.
#pragma once

class ProfileStore;

// Counts one plain start ("StartCount"); true when the guide is due, the
// count then starting again from 0. Nothing is counted, and the answer is
// false, while "NeverShowUpgradeMessage" is set.
bool CountStartForUpgradeGuide(ProfileStore& profile);
