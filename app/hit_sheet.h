// HitSheet: what the hit pane's owner asks of the search sheet that shows
// the hits. The sheet implements it; tests give a fake.
#pragma once

#include <string>

class HitSheet {
public:
    virtual ~HitSheet() = default;

    // Ends the sheet with hit `index` chosen for `action`: 1 open, 2 show in
    // the viewer, 3 show the hit's folder.
    virtual void OpenHit(int index, int action) = 0;
    // `count` hits were deleted: the hit count shown goes down by as many
    // (LowerHitCount) and is repainted.
    virtual void HitsRemoved(int count) = 0;
    // A command of the pane's menus that the sheet carries out (the launcher
    // slots).
    virtual void OnSheetCommand(int id) = 0;
    // The launcher slots set on the main frame, and each one's menu text.
    virtual int LauncherSlotCount() const = 0;
    virtual std::string LauncherMenuString(int slot) const = 0;
    // The folder the user last exported to in this run of the program (the
    // main frame keeps it).
    virtual std::string LastExportPath() const = 0;
    virtual void SetLastExportPath(const std::string& path) = 0;
};
