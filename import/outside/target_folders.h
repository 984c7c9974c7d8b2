// The target folders of a migration or of an import description: each run
// makes a new folder in the folder the browser shows and registers the
// documents there, going on in a further new folder ("...2", "...3") when
// the registration limit is reached, and backs up each folder's database
// when it is left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/files/import_captures.h"
#include "import/outside/fb2_data.h"

class CFB3Doc;
class ImportProgress;

// What the runs of requests need of the document and the file import: the
// target folders they register into, and the files of a command line
// imported into a folder or registered where they lie.
class TargetFolderHost {
public:
    virtual ~TargetFolderHost() = default;

    // The folder the browser shows, without a trailing "/"; empty when none.
    virtual std::string ShownFolder() = 0;
    // Makes `folder` current for registering: its database checked (3 when
    // that fails), made from the template when it has none (4 when that
    // fails), selected with compaction (100 when that fails, after
    // `selectFailure` was shown); then its count of items. 0 when ready.
    virtual int OpenTarget(const std::string& folder, const std::string& selectFailure,
                           std::int32_t& count) = 0;
    virtual void CloseCurrentFolder() = 0;
    // Imports the pages as one document into their destination.
    // `allImported` is cleared when a page was left out.
    virtual RunOutcome ImportPages(const ImportBatch& pages, bool& allImported) = 0;
    // Imports each of `paths` into `folder` (ending in "/") as a document of
    // its own, as files dropped on the folder are.
    virtual void ImportFileList(const std::vector<std::string>& paths,
                                const std::string& folder) = 0;
    // Registers the named files of `folder` (ending in "/") where they lie
    // and fills the panes again; Stopped when the folder cannot be used.
    virtual RunOutcome RegisterFilesInPlace(const std::string& folder,
                                            const std::vector<std::string>& names) = 0;
};

// The runs' targets over the document and the file import, the files
// imported with messages shown and the progress dialog of the run moved on;
// `captures` make the pictures of documents for their thumbnails.
class DocumentTargetHost : public TargetFolderHost {
public:
    DocumentTargetHost(CFB3Doc& document, const ImportCaptures& captures)
        : document_(document), captures_(captures) {}

    // The progress dialog of the run; null between runs (imports then stop).
    void SetProgress(ImportProgress* progress) { progress_ = progress; }

    std::string ShownFolder() override;
    int OpenTarget(const std::string& folder, const std::string& selectFailure,
                   std::int32_t& count) override;
    void CloseCurrentFolder() override;
    RunOutcome ImportPages(const ImportBatch& pages, bool& allImported) override;
    void ImportFileList(const std::vector<std::string>& paths, const std::string& folder) override;
    RunOutcome RegisterFilesInPlace(const std::string& folder,
                                    const std::vector<std::string>& names) override;

protected:
    CFB3Doc& document_;

private:
    const ImportCaptures& captures_;
    ImportProgress* progress_ = nullptr;
};

// The state of one run.
struct TargetRun {
    std::string targetName;     // the new folder's name in the folder shown
    std::string selectFailure;  // shown when a target cannot be selected
    std::int32_t limit = 500;   // documents per folder
    std::string target;         // the current target; empty before the first
    std::string firstTarget;    // the first target left; empty before
    bool renameNotice = true;   // the notice of changed names is still due
    bool allImported = true;    // no page was left out
};

// Results of MakeTargetFolder.
inline constexpr int kTargetMade = 0;
inline constexpr int kTargetNoFreeName = 1;
inline constexpr int kTargetNotMade = 2;

// Creates the folder; when the path exists, the first free path with 2, 3,
// ... appended is made and written back. Failures are shown
// ("フォルダの作成に失敗しました。(1)" / "(2)").
int MakeTargetFolder(std::string& path);

// Nothing for an empty path; else the path becomes the first target when
// there is none yet, and the folder's "info.mdb", when it has one, is copied
// over its "info.bk".
void BackupTargetFolder(TargetRun& run, const std::string& path);

// Registers the document's pages (files of its source folder) into the
// run's targets, each item title
// cleaned (CleanTitle) and the document's title fitted to the title rule.
// 0 done; 1 no pages; 3, 4, 100 as OpenTarget; 5 no room left; 6 the import
// stopped; 7 the first target (or, with no folder shown, any) cannot be
// made; 9 too little free space; 10 a further target cannot be made. The
// failures have been shown.
int RegisterPagesInTargets(TargetFolderHost& host, TargetRun& run, const ImportBatch& document);
