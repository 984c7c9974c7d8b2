// The requests other programs and the command line hand in, carried out one
// at a time by the main frame's drain (each given its request already taken
// out of its queue): a migration of the earlier product's data folders, an
// import description of the handwriting product, and a list of files to
// import.
#pragma once

#include <optional>
#include <string>
#include <vector>

class TargetFolderHost;

// What the runs need of the main window and the tree, and (Targets) of the
// document and the file import.
class OutsideRequestHost {
public:
    virtual ~OutsideRequestHost() = default;

    virtual TargetFolderHost& Targets() = 0;
    // The migration folder dialog on `folders`; the edited list, or nothing
    // when the user cancelled.
    virtual std::optional<std::vector<std::string>> EditMigrationFolders(
        const std::vector<std::string>& folders) = 0;
    // The main window to the front and in its modal state, the import
    // progress dialog shown with `total` files and none done.
    virtual void BeginRun(int total) = 0;
    // The modal state ended, the main window to the front, the progress
    // dialog gone, the tree's selected folder re-read; then `firstTarget`
    // selected in the tree, or when it is empty the folder shown reloaded.
    virtual void EndRun(const std::string& firstTarget) = 0;
    // The import work folder (ending in "/") where descriptions arrive.
    virtual std::string ImportFolder() = 0;
    // The current desktop's folder; empty when none.
    virtual std::string DesktopRoot() = 0;
    // The folder selected in the tree, ending in "/"; empty when none.
    virtual std::string SelectedFolder() = 0;
};

// "/FB2.Import" and the list file: the folders it names, checked and edited
// by the user, are migrated into new folders of the folder shown.
void RunFb2Migration(OutsideRequestHost& host, const std::string& request);

// "/Import" and a description name in the import folder: the documents it
// describes are imported into new folders of the folder shown. The import
// folder is emptied afterwards; when the run did not take in every page,
// its files (description included) move to a rescue folder first and the
// user is told where.
void RunQlpImport(OutsideRequestHost& host, const std::string& request);

// Paths of files: registered where they lie when all lie in one folder
// inside the current desktop, else imported into the folder selected in the
// tree, as a drop on it does.
void RunCommandLineImport(OutsideRequestHost& host, const std::string& request);
