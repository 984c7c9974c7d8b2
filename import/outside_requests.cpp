/*
 * Serves three kinds of import request that arrive as text: a migration from listed data folders,
 * an import led by a description file, and an import of paths from a command line. The first two
 * open a run with BeginRun, feed documents to RegisterPagesInTargets through one shared TargetRun,
 * and close the run with EndTargetRun, which has to follow on failure as well. The third leaves
 * the importing to the host and only decides which of its two ways to use. A request whose
 * arguments cannot be read is dropped without a message.
 */
#include "import/outside_requests.h"

#include "import/fb2_data.h"
#include "import/import_description.h"
#include "import/outside_profile.h"
#include "import/request_text.h"
#include "import/rescue_folder.h"
#include "import/target_folders.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/folder_files.h"
#include "store/text_helpers.h"

namespace {

constexpr const char* kNoDescription = "インポート情報がありません。";

void Tell(const std::string& text, const std::string& caption = {}) {
    platform::CurrentPrompter().notify({text, caption, platform::PromptIcon::Warning, true});
}

// Migrates the documents of one data folder: 0; 5 the folder cannot be
// listed; 6 a document failed.
int MigrateFolder(TargetFolderHost& targets, TargetRun& run, const std::string& folder) {
    const auto documents = ListFb2Documents(folder);
    if (!documents) return 5;
    for (const ImportBatch& document : *documents) {
        // The first document that fails ends the folder, so the ones listed after it are not
        // tried.
        if (RegisterPagesInTargets(targets, run, document) != 0) return 6;
    }
    return 0;
}

// Leaves the last target and ends the run's modal state.
void EndTargetRun(OutsideRequestHost& host, TargetRun& run) {
    host.Targets().CloseCurrentFolder();
    // The backup covers the target the run ended in, while EndRun is given the first one.
    BackupTargetFolder(run, run.target);
    host.EndRun(run.firstTarget);
}

// Imports the description's documents; true when every page was taken in.
bool ImportDescribedDocuments(OutsideRequestHost& host, const std::string& description) {
    const auto counts = ReadDescriptionCounts(description);
    if (!counts) {
        Tell(kNoDescription);
        return false;
    }
    host.BeginRun(counts->pages);
    TargetRun run{.targetName = "QLPからのインポート",
                  .selectFailure = "パスが不正です。(MWIO:01)"};
    bool complete = true;
    // Documents are numbered from 1, and `complete` in the condition stops the loop at the first
    // failure: if document 2 of 3 fails, document 3 is not read.
    for (int n = 1; n <= counts->documents && complete; ++n) {
        const auto document = ReadDescribedDocument(description, n);
        if (!document) Tell(kNoDescription);
        // The test of `document` comes first, so a missing one makes the result false without
        // being dereferenced.
        complete = document && RegisterPagesInTargets(host.Targets(), run, *document) == 0;
    }
    EndTargetRun(host, run);
    return complete && run.allImported;
}

}  // namespace

void RunFb2Migration(OutsideRequestHost& host, const std::string& request) {
    const auto listFile = RequestArgument(request, "/FB2.Import");
    if (!listFile) return;
    const auto edited = host.EditMigrationFolders(ReadMigrationList(*listFile));
    if (!edited) return;
    std::vector<std::string> folders;
    for (const std::string& folder : *edited) {
        // The check runs on the list as edited by the user, so folders added there are tested too.
        if (IsFb2DataFolder(folder)) folders.push_back(folder);
    }
    if (folders.empty()) {
        Tell("移行するデータがありません。", "データ移行");
        return;
    }
    // The run begins only after the last early return; from here every path reaches EndTargetRun.
    host.BeginRun(1);
    TargetRun run{.targetName = "FB2からのデータ移行",
                  .selectFailure = "パスが不正です。(MMIO:01)"};
    for (const std::string& folder : folders) {
        if (MigrateFolder(host.Targets(), run, folder) != 0) break;
    }
    EndTargetRun(host, run);
}

void RunQlpImport(OutsideRequestHost& host, const std::string& request) {
    const auto name = RequestArgument(request, "/Import");
    const std::string importFolder = host.ImportFolder();
    // The name is joined to the import folder below, so both are checked before any path is built.
    if (!name || !IsPlainOutsideName(*name) || importFolder.empty()) return;
    const std::string description = platform::JoinPath(importFolder, *name);
    if (platform::KindOf(description) != platform::EntryKind::File) {
        Tell(kNoDescription);
        return;
    }
    if (!ImportDescribedDocuments(host, description)) {
        const std::string rescue = MoveIntoRescueFolder(importFolder);
        if (!rescue.empty()) {
            Tell("取り込めなかったインポートのファイルを次のフォルダに移しました。\n" + rescue);
        }
    }
    DeleteFolderContents(importFolder);
}

void RunCommandLineImport(OutsideRequestHost& host, const std::string& request) {
    std::vector<std::string> paths;
    if (SplitCommandLine(request, &paths) != kCommandLineDone || paths.empty()) return;
    std::string folder;
    std::vector<std::string> names;
    bool oneFolder = true;
    for (const std::string& path : paths) {
        const std::string_view pathFolder = platform::FolderOf(path);
        // One path without a folder part gives up the whole request, not just that path.
        if (pathFolder.empty()) return;
        const std::string real = platform::CanonicalPath(pathFolder);
        // The first path's folder is the reference for the others. The comparison uses canonical
        // paths, so different spellings of one folder need not count as two.
        if (folder.empty()) folder = real;
        oneFolder = oneFolder && real == folder;
        names.emplace_back(platform::FileNameOf(path));
    }
    const std::string desktop = host.DesktopRoot();
    // Files are registered in place only when they share one folder at or below the desktop root.
    // Otherwise the host gets the paths as they were given, not the canonical folder.
    if (!oneFolder || desktop.empty() || !platform::IsSameOrInside(folder, desktop)) {
        host.ImportIntoSelectedFolder(paths);
        return;
    }
    if (!host.RegisterFilesInPlace(platform::WithTrailingSeparator(folder), names)) {
        Tell("インポートに失敗しました。");
    }
}
