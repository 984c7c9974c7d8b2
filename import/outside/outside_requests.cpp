#include "import/outside/outside_requests.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/core/work_folders.h"
#include "import/outside/fb2_data.h"
#include "import/outside/import_description.h"
#include "import/outside/outside_profile.h"
#include "import/outside/request_text.h"
#include "import/outside/target_folders.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/folder_files.h"
#include "store/text_helpers.h"

namespace {

constexpr const char* kNoDescription = "インポート情報がありません。";

// Migrates the documents of one data folder: 0; 5 the folder cannot be
// listed; 6 a document failed.
int MigrateFolder(TargetFolderHost& targets, TargetRun& run, const std::string& folder) {
    const auto documents = ListFb2Documents(folder);
    if (!documents) return 5;
    for (const ImportBatch& document : *documents) {
        if (RegisterPagesInTargets(targets, run, document) != 0) return 6;
    }
    return 0;
}

// One run: the main window in its modal state under the progress dialog
// from its start; at its end, however it ends, the windows are given back
// and the folder `firstTarget` names by then (when it names one) selected in
// the tree.
class RunScope {
public:
    RunScope(OutsideRequestHost& host, int total, const std::string* firstTarget = nullptr)
        : host_(host), firstTarget_(firstTarget) {
        host_.BeginRun(total);
    }
    ~RunScope() { host_.EndRun(firstTarget_ != nullptr ? *firstTarget_ : std::string()); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    OutsideRequestHost& host_;
    const std::string* firstTarget_;
};

// One run over target folders; at its end, before the windows are given
// back, the last target is left and backed up.
class TargetRunScope {
public:
    TargetRunScope(OutsideRequestHost& host, TargetRun& run, int total)
        : windows_(host, total, &run.firstTarget), host_(host), run_(run) {}
    ~TargetRunScope() {
        host_.Targets().CloseCurrentFolder();
        BackupTargetFolder(run_, run_.target);
    }
    TargetRunScope(const TargetRunScope&) = delete;
    TargetRunScope& operator=(const TargetRunScope&) = delete;

private:
    RunScope windows_;
    OutsideRequestHost& host_;
    TargetRun& run_;
};

// Leaves the import folder empty when a description's run ends, however it
// ends. A complete run deletes the description and the files it named;
// whatever else the folder holds (every file of a run that did not
// complete, the files a killed earlier run left) moves to a rescue folder
// first and the user is told where.
class ImportFolderScope {
public:
    ImportFolderScope(std::string folder, std::string description)
        : named{std::move(description)}, folder_(std::move(folder)) {}
    ~ImportFolderScope() {
        if (complete) {
            for (const std::string& name : named)
                DeleteFileForce(platform::JoinPath(folder_, name));
        }
        const std::string rescue = MoveIntoRescueFolder(folder_);
        if (!rescue.empty())
            platform::Warn(
                "取り込めなかったインポートのファイルを次のフォルダに移しました。\n" + rescue, {},
                platform::Raise::MainWindow);
        DeleteFolderContents(folder_);
    }
    ImportFolderScope(const ImportFolderScope&) = delete;
    ImportFolderScope& operator=(const ImportFolderScope&) = delete;

    std::vector<std::string> named;  // the description and the files it names
    bool complete = false;

private:
    std::string folder_;
};

// Imports the description's documents, adding the names of their files to
// `named`; true when every page was taken in.
bool ImportDescribedDocuments(OutsideRequestHost& host, const std::string& description,
                              std::vector<std::string>& named) {
    const auto counts = ReadDescriptionCounts(description);
    if (!counts) {
        platform::Warn(kNoDescription, {}, platform::Raise::MainWindow);
        return false;
    }
    TargetRun run{.targetName = "QLPからのインポート",
                  .selectFailure = "パスが不正です。(MWIO:01)"};
    const TargetRunScope scope(host, run, counts->pages);
    for (int n = 1; n <= counts->documents; ++n) {
        const auto document = ReadDescribedDocument(description, n);
        if (!document) {
            platform::Warn(kNoDescription, {}, platform::Raise::MainWindow);
            return false;
        }
        named.insert(named.end(), document->files.begin(), document->files.end());
        std::ranges::copy_if(document->texts, std::back_inserter(named),
                             [](const std::string& text) { return !text.empty(); });
        if (RegisterPagesInTargets(host.Targets(), run, *document) != 0) return false;
    }
    return run.allImported;
}

// Imports the files into the folder selected in the tree, as a drop on it
// does; the folder is shown again afterwards.
void ImportIntoSelectedFolder(OutsideRequestHost& host, const std::vector<std::string>& paths) {
    const std::string folder = host.SelectedFolder();
    if (folder.empty()) return;
    const RunScope scope(host, static_cast<int>(paths.size()));
    host.Targets().ImportFileList(paths, folder);
}

}  // namespace

void RunFb2Migration(OutsideRequestHost& host, const std::string& request) {
    const auto listFile = RequestArgument(request, "/FB2.Import");
    if (!listFile) return;
    const auto edited = host.EditMigrationFolders(ReadMigrationList(*listFile));
    if (!edited) return;
    std::vector<std::string> folders;
    for (const std::string& folder : *edited) {
        if (IsFb2DataFolder(folder)) folders.push_back(folder);
    }
    if (folders.empty()) {
        platform::Warn("移行するデータがありません。", "データ移行", platform::Raise::MainWindow);
        return;
    }
    TargetRun run{.targetName = "FB2からのデータ移行",
                  .selectFailure = "パスが不正です。(MMIO:01)"};
    const TargetRunScope scope(host, run, 1);
    for (const std::string& folder : folders) {
        if (MigrateFolder(host.Targets(), run, folder) != 0) break;
    }
}

void RunQlpImport(OutsideRequestHost& host, const std::string& request) {
    const auto name = RequestArgument(request, "/Import");
    const std::string importFolder = host.ImportFolder();
    if (!name || !IsPlainOutsideName(*name) || importFolder.empty()) return;
    const std::string description = platform::JoinPath(importFolder, *name);
    if (platform::KindOf(description) != platform::EntryKind::File) {
        platform::Warn(kNoDescription, {}, platform::Raise::MainWindow);
        return;
    }
    ImportFolderScope folder(importFolder, *name);
    folder.complete = ImportDescribedDocuments(host, description, folder.named);
}

void RunCommandLineImport(OutsideRequestHost& host, const std::string& request) {
    std::vector<std::string> paths;
    if (SplitCommandLine(request, &paths) != kCommandLineDone || paths.empty()) return;
    std::string folder;
    std::vector<std::string> names;
    bool oneFolder = true;
    for (const std::string& path : paths) {
        const std::string_view pathFolder = platform::FolderOf(path);
        if (pathFolder.empty()) return;
        const std::string real = platform::CanonicalPath(pathFolder);
        if (folder.empty()) folder = real;
        oneFolder = oneFolder && real == folder;
        names.emplace_back(platform::FileNameOf(path));
    }
    const std::string desktop = host.DesktopRoot();
    if (!oneFolder || desktop.empty() || !platform::IsSameOrInside(folder, desktop)) {
        ImportIntoSelectedFolder(host, paths);
        return;
    }
    if (host.Targets().RegisterFilesInPlace(platform::WithTrailingSeparator(folder), names) ==
        RunOutcome::Stopped) {
        platform::Warn("インポートに失敗しました。", {}, platform::Raise::MainWindow);
    }
}
