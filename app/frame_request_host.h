// The windows that the runs of requests from outside work with, as the
// program binds them: the main frame of the document template (brought to
// the front, kept disabled under the import progress dialog while a run
// lasts), the migration folder dialog, the desktop bar's current desktop and
// the folder tree; and the runs' targets over the document and the file
// import, with the captures of documents' pictures.
#pragma once

#include <memory>

#include "import/files/import_captures.h"
#include "import/outside/outside_requests.h"
#include "import/outside/target_folders.h"

class CFolderTree;
class DocumentTemplate;
class ImportProgress;

class FrameRequestHost final : public OutsideRequestHost {
public:
    FrameRequestHost(DocumentTemplate& document, const ImportCaptures& captures);
    ~FrameRequestHost() override;
    FrameRequestHost(const FrameRequestHost&) = delete;
    FrameRequestHost& operator=(const FrameRequestHost&) = delete;

    TargetFolderHost& Targets() override { return targets_; }
    std::optional<std::vector<std::string>> EditMigrationFolders(
        const std::vector<std::string>& folders) override;
    void BeginRun(int total) override;
    void EndRun(const std::string& firstTarget) override;
    std::string ImportFolder() override;
    std::string DesktopRoot() override;
    std::string SelectedFolder() override;

private:
    // The tree of the main view; null while there is none.
    CFolderTree* Tree() const;

    DocumentTemplate& document_;
    DocumentTargetHost targets_;
    std::unique_ptr<ImportProgress> progress_;
};
