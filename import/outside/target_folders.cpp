/*
 * Spreads the pages of documents over newly made folders, and carries out the folder, database and
 * import steps on the open document. RegisterPagesInTargets drives the work: it opens the current
 * target, imports as many pages as fit, and moves on to a further folder when the limit would be
 * passed. TargetRun carries the target from one document to the next, so several documents can
 * share a folder. A target is closed before it is backed up. SetProgress must have supplied a
 * dialog before pages or file lists are imported.
 */
#include "import/outside/target_folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "app/core/settings_block.h"
#include "app/document/fb3_doc.h"
#include "import/files/dropped_files.h"
#include "import/files/folder_refresh.h"
#include "import/files/multi_file_import.h"
#include "import/outside/clean_title.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/disk_checks.h"
#include "store/folder_database_file.h"
#include "store/folder_files.h"
#include "store/known_folders.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr std::string_view kTemplateFolder = "db";
constexpr const char* kUnexpected = "処理中に予期しないエラーが発生しました。";

// Hands the code back so that a caller can show the message and return in one statement.
int Failed(int code, const std::string& text) {
    platform::Warn(text, {}, platform::Raise::MainWindow);
    return code;
}

std::string UnexpectedFailure(int code) {
    return std::string(kUnexpected) + "(" + std::to_string(code) + ")";
}

// A new target in the folder shown; false when there is no folder shown or
// none can be made.
bool NewTarget(TargetFolderHost& host, TargetRun& run) {
    const std::string shown = host.ShownFolder();
    if (shown.empty()) return false;
    run.target = platform::JoinPath(shown, run.targetName);
    // MakeTargetFolder takes the path by reference, so `run.target` ends up as the numbered name
    // when the plain one is taken.
    return MakeTargetFolder(run.target) == kTargetMade;
}

// The pages from `first`, `count` of them, with their titles cleaned, to be
// imported into `target` with messages shown.
ImportBatch PagesToImport(const ImportBatch& document, std::size_t first, std::size_t count,
                          const std::string& target, bool& notice) {
    // Iterator offsets are signed. The texts and titles must be as long as the files, since the
    // same range is cut from all three.
    const auto from = static_cast<std::ptrdiff_t>(first);
    const auto to = static_cast<std::ptrdiff_t>(first + count);
    // Each part of a split document gets its title from the whole document, so the parts share one
    // title.
    ImportBatch part{.stackTitle = CleanStackTitle(document.stackTitle, notice),
                     .sourceFolder = platform::WithTrailingSeparator(document.sourceFolder),
                     .files = {document.files.begin() + from, document.files.begin() + to},
                     .texts = {document.texts.begin() + from, document.texts.begin() + to},
                     .titles = {document.titles.begin() + from, document.titles.begin() + to},
                     .destination = platform::WithTrailingSeparator(target),
                     .showMessages = true};
    for (std::string& title : part.titles)
        CleanTitle(title, notice);
    return part;
}

}  // namespace

std::string DocumentTargetHost::ShownFolder() {
    return platform::WithoutTrailingSeparator(document_.Holder().GetPath());
}

int DocumentTargetHost::OpenTarget(const std::string& folder, const std::string& selectFailure,
                                   std::int32_t& count) {
    std::int32_t found = 0;
    if (document_.VerifyFolderDatabase(folder, found) != 0) return 3;
    // A count of 0 from the check means the folder has no database yet. It has to be made before
    // SelectFolder makes the folder current.
    if (found == 0 && ShowFolderDbErrorIfAny(document_.FolderDb().InitFolder(
                          platform::JoinPath(ProgramFolder(), kTemplateFolder), folder))) {
        return 4;
    }
    if (!document_.SelectFolder(folder, true)) return Failed(100, selectFailure);
    count = 0;
    // A count that cannot be read shares code 3 with a failed database check.
    return ShowFolderDbErrorIfAny(document_.FolderDb().GetTotalItemCount(count)) ? 3 : 0;
}

void DocumentTargetHost::CloseCurrentFolder() {
    document_.CloseCurrentFolder();
}

int MakeTargetFolder(std::string& path) {
    std::string candidate = path;
    if (platform::KindOf(candidate) != platform::EntryKind::Missing) {
        candidate = MakeUniqueFileName(candidate);
        if (candidate.empty())
            return Failed(kTargetNoFreeName, "フォルダの作成に失敗しました。(1)");
    }
    // mkdir fails on an existing path, so a folder that appears after the check above is reported
    // and not mistaken for a new one.
    if (::mkdir(candidate.c_str(), 0777) != 0) {
        return Failed(kTargetNotMade, "フォルダの作成に失敗しました。(2)");
    }
    // Written back only on success; after a failure the caller's path is unchanged.
    path = candidate;
    return kTargetMade;
}

void BackupTargetFolder(TargetRun& run, const std::string& path) {
    if (path.empty()) return;
    // Set once per run and before the database test, so a folder without a database can be the
    // first target too.
    if (run.firstTarget.empty()) run.firstTarget = path;
    const std::string database = platform::JoinPath(path, "info.mdb");
    if (platform::KindOf(database) == platform::EntryKind::File) {
        // A backup that cannot be made leaves the previous one whole (the copy
        // goes through a temporary file); the import goes on without it.
        static_cast<void>(ReplaceDatabaseFile(database, platform::JoinPath(path, "info.bk")));
    }
}

RunOutcome DocumentTargetHost::ImportPages(const ImportBatch& pages, bool& allImported) {
    if (progress_ == nullptr) return RunOutcome::Stopped;
    std::vector<ImportResult> results;
    const RunOutcome outcome =
        ImportFileBatch(document_, captures_, pages, *progress_, nullptr, &results);
    // Fewer results than files also counts as pages left out. The flag is only ever cleared here,
    // so one missed page marks the whole run as incomplete.
    if (results.size() != pages.files.size() ||
        std::any_of(results.begin(), results.end(),
                    [](ImportResult r) { return r != ImportResult::Done; })) {
        allImported = false;
    }
    return outcome;
}

void DocumentTargetHost::ImportFileList(const std::vector<std::string>& paths,
                                        const std::string& folder) {
    if (progress_ != nullptr)
        ImportDroppedFileList(document_, captures_, *progress_, paths, folder);
}

RunOutcome DocumentTargetHost::RegisterFilesInPlace(const std::string& folder,
                                                    const std::vector<std::string>& names) {
    return FolderRefresh(document_, captures_, document_.Settings().RegistrationLimit)
        .RegisterFilesInPlace(folder, names);
}

int RegisterPagesInTargets(TargetFolderHost& host, TargetRun& run, const ImportBatch& document) {
    const std::size_t total = document.files.size();
    // Answered before any target is made, so a document without pages leaves no empty folder
    // behind.
    if (total == 0) return 1;
    if (run.target.empty() && !NewTarget(host, run)) return Failed(7, UnexpectedFailure(7));
    std::size_t done = 0;
    // The space is checked again on every pass, including the one after a change of folder; a true
    // result ends the loop with 9.
    while (!CheckDiskFreeSpace(run.target)) {
        std::int32_t count = 0;
        if (const int opened = host.OpenTarget(run.target, run.selectFailure, count); opened != 0)
            return opened;
        const std::size_t left = total - done;
        // A document that would not fit whole goes to a fresh folder: with a limit of 500, 490
        // items and 20 pages left, 510 is too many. Only an empty folder takes a part of one. Of
        // 1200 pages it takes 500; the 700 left then exceed the limit at any count above 0, so the
        // next 500 go to another folder.
        if (count >= run.limit || (count > 0 && static_cast<std::size_t>(count) + left >
                                                    static_cast<std::size_t>(run.limit))) {
            host.CloseCurrentFolder();
            // Must run before NewTarget, which overwrites `run.target` with the next folder's
            // path.
            BackupTargetFolder(run, run.target);
            if (!NewTarget(host, run)) return Failed(10, UnexpectedFailure(10));
            // Goes round again because the new folder has yet to be opened and its items counted.
            continue;
        }
        const std::size_t room = static_cast<std::size_t>(run.limit - count);
        if (room == 0) return Failed(5, kUnexpected);
        const std::size_t take = std::min(room, left);
        const ImportBatch pages = PagesToImport(document, done, take, run.target, run.renameNotice);
        if (host.ImportPages(pages, run.allImported) == RunOutcome::Stopped) return 6;
        // Advances on every outcome but Stopped, so pages the import left out are not tried again;
        // they show only in `allImported`.
        done += take;
        if (done == total) return 0;
    }
    return 9;
}
