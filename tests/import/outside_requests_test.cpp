// The runs of requests from outside over a real document and real folder
// databases: the earlier product's data migrated into new folders of the
// folder shown with the registration limit splitting them, import
// descriptions with their files rescued when a run fails, and command lines
// registered in place or imported into the selected folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/core/app_folders.h"
#include "app/core/work_folders.h"
#include "import/outside/outside_requests.h"
#include "import/outside/target_folders.h"
#include "platform/paths.h"
#include "store/folder_files.h"
#include "tests/import/outside_fixture.h"

namespace {

using import_testing::InodeOf;

using testing_support::ReadFile;
using testing_support::WriteFile;

// Registers the pages of a batch as rows, as the file import would, and
// makes one stack of them; records what it was given.
class RowTargetHost final : public DocumentTargetHost {
public:
    using DocumentTargetHost::DocumentTargetHost;

    RunOutcome ImportPages(const ImportBatch& pages, bool& allImported) override {
        // Thrown before anything is recorded or registered, so a failing run leaves calls empty.
        if (fails) throw std::runtime_error("import failed");
        std::string call =
            pages.stackTitle + " into " + pages.destination + " from " + pages.sourceFolder + ":";
        std::vector<ObjectKey> keys;
        for (std::size_t i = 0; i < pages.files.size(); ++i) {
            call += " " + pages.titles[i] + "<" + pages.files[i];
            if (!pages.texts[i].empty()) call += "+" + pages.texts[i];
            const std::string& name = pages.titles[i];
            ItemInfo item;
            // The title is split at its last dot: P001.BMP becomes the title P001 with the
            // extension BMP.
            item.Title = name.substr(0, name.rfind('.'));
            item.ItemExt = name.substr(name.rfind('.') + 1);
            item.ImageLevel = 1;
            if (document_.FolderDb().RegisterItem(item) != 0) {
                // One row that cannot be registered does not stop the batch. It is left out of the
                // stack and reported through the flag, which is cleared here but never set to
                // true, so its starting value is up to the caller.
                allImported = false;
                continue;
            }
            keys.push_back({ObjectKey::kItem, item.ItemNo});
        }
        // A stack needs at least two pages; a single page remains a plain item, as with the real
        // import.
        if (keys.size() > 1) {
            StackInfo stack;
            stack.StackTitle = pages.stackTitle;
            EXPECT_EQ(document_.FolderDb().MergeN(stack, keys), 0);
        }
        calls.push_back(call);
        return result;
    }
    // Written to the request host's log and not to calls, so that a test sees the import in its
    // place between "begin" and "end".
    void ImportFileList(const std::vector<std::string>& paths, const std::string& folder) override {
        std::string line = "import into " + folder + ":";
        for (const std::string& path : paths)
            line += " " + path;
        log->push_back(line);
    }
    RunOutcome RegisterFilesInPlace(const std::string& folder,
                                    const std::vector<std::string>& names) override {
        std::string line = "in place " + folder + ":";
        for (const std::string& name : names)
            line += " " + name;
        log->push_back(line);
        return inPlace;
    }

    std::vector<std::string> calls;
    RunOutcome result = RunOutcome::Done;
    bool fails = false;
    RunOutcome inPlace = RunOutcome::Done;
    // The request host's log, where the command lines' imports go.
    std::vector<std::string>* log = nullptr;
};

class FakeRequestHost final : public OutsideRequestHost {
public:
    // Connects the target host to this log, so both hosts write one common sequence. The log has
    // to outlive the target host's use of it.
    explicit FakeRequestHost(RowTargetHost& targets) : targets_(targets) { targets_.log = &log; }

    TargetFolderHost& Targets() override { return targets_; }
    // Records what was offered but answers with the list the test prepared. While edited is unset
    // the answer has no value, which is how a test cancels the dialog.
    std::optional<std::vector<std::string>> EditMigrationFolders(
        const std::vector<std::string>& folders) override {
        log.push_back("dialog " + std::to_string(folders.size()));
        shownFolders = folders;
        return edited;
    }
    void BeginRun(int total) override { log.push_back("begin " + std::to_string(total)); }
    void EndRun(const std::string& firstTarget) override { log.push_back("end " + firstTarget); }
    std::string ImportFolder() override { return importFolder; }
    std::string DesktopRoot() override { return desktop; }
    std::string SelectedFolder() override { return selected; }

    std::vector<std::string> log;
    std::vector<std::string> shownFolders;
    std::optional<std::vector<std::string>> edited;
    std::string importFolder;
    std::string desktop;
    // Not empty by default, since a command line import without a selected folder does nothing.
    std::string selected = "/selected/";

private:
    RowTargetHost& targets_;
};

// Puts the recording hosts over a real document and real folder databases. The document shows
// desk/shown, and the import folder is the program's own work folder, as in a real run.
class OutsideRequestTest : public import_testing::OutsideDocumentTest {
protected:
    OutsideRequestTest() {
        EXPECT_TRUE(InitAppFolders(dir / "bin/mortenab"));
        testing_support::UseOwnProgramFolder();
        std::filesystem::create_directories(shown);
        testing_support::MakeDocumentFolder(shown, {});
        document.MakeListForThumbView(shown + "/", true);
        host.importFolder = WorkFolder(kImportWorkFolder);
        // Rescue folders of an earlier test would be counted by RescueFolder, so the root is
        // removed first.
        std::filesystem::remove_all(WorkFolder("rescue"));
    }

    // A data folder of the earlier product holding the files.
    std::string DataFolder(const std::string& name, const std::vector<std::string>& files) {
        // Both marker files are needed for the folder to be accepted as data. The pages hold plain
        // text, which is enough because RowTargetHost does not read them.
        const std::string folder = dir / name;
        WriteFile(folder + "/info.idd", "");
        WriteFile(folder + "/info.sig", "");
        for (const std::string& file : files)
            WriteFile(folder + "/" + file, "page " + file);
        return folder;
    }

    // The one rescue folder made; empty when there is none.
    static std::string RescueFolder() {
        const std::string root = WorkFolder("rescue");
        const auto entries = platform::ListFolder(root);
        // More than one entry gives an empty string too, so a result that is not empty proves that
        // exactly one rescue folder was made.
        return entries && entries->size() == 1 ? platform::JoinPath(root, entries->front().name)
                                               : std::string();
    }

    const std::string shown = dir / "desk/shown";
    const ImportCaptures captures{[](const CaptureJob&) { return 2; },
                                  [](imaging::ImagingControl&, const std::string&) { return 2; }};
    // The order of these members matters: the target host is built from the captures, and the
    // request host from the target host.
    RowTargetHost targets{document, captures};
    FakeRequestHost host{targets};
};

TEST_F(OutsideRequestTest, AMigrationSplitsAtTheLimitAndTheTreeThenShowsTheFirstTarget) {
    std::vector<std::string> files;
    // Names P001 to P600 share the base P and so form one document. The leading zeros make the
    // order as text the same as the order by number.
    for (int page = 1; page <= 600; ++page) {
        char name[32];
        std::snprintf(name, sizeof name, "P%03d.TXT.WRD", page);
        files.push_back(name);
    }
    const std::string data = DataFolder("data", files);
    const std::string list = dir / "list.txt";
    // The second folder does not exist. It is still offered in the dialog, and is dropped only
    // after the dialog when data folders are looked for.
    WriteFile(list, "[OCRFB]\nRegFolder=" + data + ";" + (dir / "plain") + "\n");
    host.edited = std::vector<std::string>{data, dir / "plain"};

    RunFb2Migration(host, "/FB2.Import \"" + list + "\"");

    const std::string first = shown + "/FB2からのデータ移行";
    const std::string second = shown + "/FB2からのデータ移行2";
    EXPECT_EQ(host.shownFolders, (std::vector<std::string>{data, dir / "plain"}));
    // The run ends with the first target, although the second was filled last.
    EXPECT_EQ(host.log, (std::vector<std::string>{"dialog 2", "begin 1", "end " + first}));
    // A folder takes 500 items, so 600 pages split into 500 and 100. P501 opens the second folder,
    // and as the stack there is a new one its numbering starts again at 1/1.
    EXPECT_EQ(Rows(first).size(), 500u);
    EXPECT_EQ(Rows(first).front(), "P001.BMP stack 1/1 image");
    EXPECT_EQ(Rows(second).size(), 100u);
    EXPECT_EQ(Rows(second).front(), "P501.BMP stack 1/1 image");
    // One call per target: the batch is cut before it is handed to the import, not after a
    // registration has failed.
    EXPECT_EQ(targets.calls.size(), 2u);
    EXPECT_TRUE(targets.calls[0].starts_with("P into " + first + "/ from " + data +
                                             "/: P001.BMP<P001.TXT.WRD"));
    // Each target gets its backup when it is left: the first when the run moves on to the second,
    // the second at the end of the run.
    EXPECT_EQ(platform::KindOf(first + "/info.bk"), platform::EntryKind::File);
    EXPECT_EQ(platform::KindOf(second + "/info.bk"), platform::EntryKind::File);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(OutsideRequestTest, AMigrationGroupsPagesAndCleansTitlesTellingOncePerRun) {
    // d[a]1 and D[A]2 differ in case but belong together: their stems are upper-cased, so both
    // have the base D[A], cleaned to D(A). By plain byte order the capital D would come first, yet
    // page 1 leads.
    const std::string data = DataFolder("data", {"A01.TXT", "A01.TXT.WRD", "A02.TXT.WRD", "B1.TXT",
                                                 "d[a]1.TXT", "D[A]2.TXT", "E#1.TXT"});
    host.edited = std::vector<std::string>{data};
    // The list file does not exist. The dialog opens with no folders all the same, and the run
    // uses what the dialog returns.
    RunFb2Migration(host, "/FB2.Import \"" + (dir / "no list") + "\"");
    const std::string target = shown + "/FB2からのデータ移行";
    const std::string from = " from " + data + "/:";
    // Titles are cleaned, but the names after "<" stay as they are on disk, since the import has
    // to open those files: E#1.TXT is read and titled E1.TXT.
    EXPECT_EQ(
        targets.calls,
        (std::vector<std::string>{
            "A into " + target + "/" + from + " A01.BMP<A01.TXT.WRD+A01.TXT A02.BMP<A02.TXT.WRD",
            "B into " + target + "/" + from + " B1.TXT<B1.TXT",
            "D(A) into " + target + "/" + from + " D(A)1.TXT<d[a]1.TXT D(A)2.TXT<D[A]2.TXT",
            "E into " + target + "/" + from + " E1.TXT<E#1.TXT"}));
    EXPECT_EQ(host.shownFolders, std::vector<std::string>{}) << "a list without sections";
    // Several titles needed a change, in two documents, and the message still appears once.
    EXPECT_EQ(
        prompts.prompter.texts(),
        (std::vector<std::string>{
            "ファイル名にモルテナでは扱えない文字が使われています。\nファイル名を変更します。"}));
}

TEST_F(OutsideRequestTest, AMigrationWithoutDataOrCancelledDoesNothing) {
    // The dialog's answer is unset here, which cancels: no message follows.
    RunFb2Migration(host, "/FB2.Import \"" + (dir / "list") + "\"");
    host.edited = std::vector<std::string>{dir / "nothing here"};
    // This time the dialog is confirmed with a folder that holds no data, and the user is told so.
    RunFb2Migration(host, "/FB2.Import \"" + (dir / "list") + "\"");
    // Without a list argument the request ends before the dialog, which is why the log has two
    // dialog lines for three runs.
    RunFb2Migration(host, "/FB2.Import");
    EXPECT_EQ(host.log, (std::vector<std::string>{"dialog 0", "dialog 0"}));
    EXPECT_EQ(prompts.prompter.texts(), (std::vector<std::string>{"移行するデータがありません。"}));
    EXPECT_EQ(prompts.prompter.shown.back().message.caption, "データ移行");
    EXPECT_TRUE(targets.calls.empty());
}

TEST_F(OutsideRequestTest, WithoutAFolderShownNoTargetIsMade) {
    // Targets are made inside the folder shown, so an empty path leaves no place for them.
    document.Holder().SetPath("");
    const std::string data = DataFolder("data", {"A1.TXT"});
    host.edited = std::vector<std::string>{data};
    RunFb2Migration(host, "/FB2.Import \"" + (dir / "list") + "\"");
    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{"処理中に予期しないエラーが発生しました。(7)"}));
    EXPECT_TRUE(targets.calls.empty());
    // The run had begun before the target failed, so it is still ended, with an empty first
    // target.
    EXPECT_EQ(host.log.back(), "end ");
}

TEST_F(OutsideRequestTest, ADescriptionIsImportedAndTheImportFolderEmptied) {
    // The brackets, the '#' and the empty stack title of the second document are there to be
    // cleaned; the file name with a blank needs the quotes in the request.
    WriteFile(host.importFolder + "desc 1.ini",
              "[Command]\nImportObjCount=2\nImportItemTotal=3\n"
              "[ImportObj1]\nItemCount=2\nStackTitle=会議[1]\nItemTitle1=p#1\nItemExt1=bmp\n"
              "ItemAttachedExt1=TXT\nItemTitle2=p2\nItemExt2=tif\n"
              "[ImportObj2]\nItemCount=1\nStackTitle=\nItemTitle1=q\nItemExt1=png\n");
    for (const char* file : {"p#1.bmp", "p#1.bmp.TXT", "p2.tif", "q.png"})
        WriteFile(host.importFolder + file, "x");

    RunQlpImport(host, "/Import \"desc 1.ini\"");

    const std::string target = shown + "/QLPからのインポート/";
    // The stack title 会議[1] becomes 会議(1) and an empty one becomes NonTitle. Page p#1 is titled
    // p1, while its file and text are still found under p#1. Both documents go into the same
    // target.
    EXPECT_EQ(targets.calls,
              (std::vector<std::string>{
                  "会議(1) into " + target + " from " + host.importFolder +
                      ": p1.bmp<p#1.bmp+p#1.bmp.TXT p2.tif<p2.tif",
                  "NonTitle into " + target + " from " + host.importFolder + ": q.png<q.png"}));
    // The 3 is ImportItemTotal as the description states it, and covers the pages of both
    // documents.
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"begin 3", "end " + shown + "/QLPからのインポート"}));
    EXPECT_TRUE(import_testing::Names(host.importFolder).empty());
    EXPECT_EQ(RescueFolder(), "");
}

// A killed run left its description and pages in the import folder; the
// next description's run completes, and the earlier run's files move to a
// rescue folder instead of being emptied with its own.
TEST_F(OutsideRequestTest, ACompletedRunKeepsTheFilesAKilledEarlierRunLeft) {
    WriteFile(host.importFolder + "old.ini", "the killed run's description");
    WriteFile(host.importFolder + "old-page.tif", "not taken in");
    // This description has neither a page total nor a stack title, and neither is required for the
    // import to go through.
    WriteFile(
        host.importFolder + "d.ini",
        "[Command]\nImportObjCount=1\n[ImportObj1]\nItemCount=1\nItemTitle1=q\nItemExt1=png\n");
    WriteFile(host.importFolder + "q.png", "page");

    RunQlpImport(host, "/Import d.ini");

    EXPECT_EQ(targets.calls.size(), 1u);
    EXPECT_TRUE(import_testing::Names(host.importFolder).empty());
    const std::string rescue = RescueFolder();
    ASSERT_FALSE(rescue.empty());
    // Only the two older files were moved. d.ini and q.png belonged to the completed run and were
    // deleted, so they must not turn up here.
    EXPECT_EQ(import_testing::Names(rescue), (std::vector<std::string>{"old-page.tif", "old.ini"}));
    EXPECT_EQ(ReadFile(rescue + "/old-page.tif"), "not taken in");
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{
                  "取り込めなかったインポートのファイルを次のフォルダに移しました。\n" + rescue});
}

TEST_F(OutsideRequestTest, AFailedDescriptionRunMovesItsFilesToARescueFolder) {
    struct Case {
        const char* what;
        std::string description;
        std::vector<std::string> calls;
    };
    // Each case stops before the import is called. In the first, an empty first document ends the
    // run although the second is valid; in the others the page title or the count is refused while
    // the description is read.
    const Case cases[] = {
        {"the first document has no pages",
         "[Command]\nImportObjCount=2\n[ImportObj1]\nItemCount=0\n[ImportObj2]\nItemCount=1\n"
         "ItemTitle1=q\nItemExt1=png\n",
         {}},
        {"a page title climbs out of the folder",
         "[Command]\nImportObjCount=1\n[ImportObj1]\nItemCount=1\nItemTitle1=../../"
         "x\nItemExt1=png\n",
         {}},
        {"a huge count", "[Command]\nImportObjCount=99999999\n", {}},
    };
    for (const Case& c : cases) {
        // Each pass needs a fresh start: RescueFolder accepts a single entry only, and the
        // messages of the pass before would mix with the new ones.
        std::filesystem::remove_all(WorkFolder("rescue"));
        prompts.prompter.shown.clear();
        WriteFile(host.importFolder + "d.ini", c.description);
        WriteFile(host.importFolder + "q.png", "page");

        RunQlpImport(host, "/Import d.ini");

        EXPECT_TRUE(import_testing::Names(host.importFolder).empty()) << c.what;
        const std::string rescue = RescueFolder();
        ASSERT_FALSE(rescue.empty()) << c.what;
        EXPECT_EQ(ReadFile(rescue + "/q.png"), "page") << c.what;
        // The description is moved as well, with its content unchanged, so that the pages can
        // still be matched to their documents.
        EXPECT_EQ(ReadFile(rescue + "/d.ini"), c.description) << c.what;
        const std::vector<std::string> texts = prompts.prompter.texts();
        ASSERT_FALSE(texts.empty());
        // The rescue message comes last; a message about the failure itself may stand before it.
        EXPECT_EQ(texts.back(),
                  "取り込めなかったインポートのファイルを次のフォルダに移しました。\n" + rescue)
            << c.what;
    }
    EXPECT_TRUE(targets.calls.empty());
}

TEST_F(OutsideRequestTest, ARunThatFailsUnexpectedlyStillGivesTheWindowsBackAndKeepsTheFiles) {
    WriteFile(
        host.importFolder + "d.ini",
        "[Command]\nImportObjCount=1\n[ImportObj1]\nItemCount=1\nItemTitle1=q\nItemExt1=png\n");
    WriteFile(host.importFolder + "q.png", "page");
    // The import throws after the run has begun and the target folder has been made.
    targets.fails = true;
    // The exception still reaches the caller; the clean-up happens on its way out and does not
    // swallow it.
    EXPECT_THROW(RunQlpImport(host, "/Import d.ini"), std::runtime_error);
    // The count is 0 because the description has no ImportItemTotal. The "end" line shows that the
    // windows are released even when the run throws.
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"begin 0", "end " + shown + "/QLPからのインポート"}));
    EXPECT_TRUE(import_testing::Names(host.importFolder).empty());
    EXPECT_EQ(ReadFile(RescueFolder() + "/q.png"), "page");
}

TEST_F(OutsideRequestTest, AMissingDescriptionIsToldAndTheImportFolderLeftAlone) {
    WriteFile(host.importFolder + "other.png", "x");
    RunQlpImport(host, "/Import \"gone.ini\"");
    // This name leads out of the import folder. The two requests together produce one message, and
    // neither moves or deletes other.png.
    RunQlpImport(host, "/Import \"../escape.ini\"");
    EXPECT_EQ(prompts.prompter.texts(), (std::vector<std::string>{"インポート情報がありません。"}));
    EXPECT_EQ(import_testing::Names(host.importFolder), (std::vector<std::string>{"other.png"}));
}

TEST_F(OutsideRequestTest, FilesOfOneFolderInsideTheDesktopAreRegisteredInPlace) {
    const std::string desk = dir / "desk";
    std::filesystem::create_directories(desk + "/sub");
    std::filesystem::create_directories(dir / "elsewhere");
    // The link stands outside the desktop but leads to a folder inside it, so comparing the paths
    // as written would put its files outside.
    std::filesystem::create_symlink(desk + "/sub", dir / "link");
    host.desktop = desk;
    struct Case {
        const char* what;
        std::string request;
        std::vector<std::string> done;
    };
    // An import into the selected folder, as a run of the windows.
    const auto imported = [](int files, const std::string& paths) {
        return std::vector<std::string>{"begin " + std::to_string(files),
                                        "import into /selected/: " + paths, "end "};
    };
    // Registration in place needs one common folder, and that folder must be the desktop or lie
    // below it. The comparison is made on resolved folders, so link/a.png and desk/sub/b.png count
    // as one. Two different folders send the whole request to the import, including the file
    // inside the desktop. "desktop/x.png" begins with the letters of "desk" but is another folder,
    // so a match has to end at a separator.
    const Case cases[] = {
        {"one file in the desktop",
         "\"" + desk + "/sub/a b.png\"",
         {"in place " + desk + "/sub/: a b.png"}},
        {"files of one folder reached through a link",
         "\"" + (dir / "link/a.png") + "\" \"" + desk + "/sub/b.png\"",
         {"in place " + desk + "/sub/: a.png b.png"}},
        {"files of the desktop's own folder",
         "\"" + desk + "/c.png\"",
         {"in place " + desk + "/: c.png"}},
        {"two folders, one inside the desktop",
         "\"" + desk + "/sub/a.png\" \"" + (dir / "elsewhere/b.png") + "\"",
         imported(2, desk + "/sub/a.png " + (dir / "elsewhere/b.png"))},
        {"a folder outside the desktop", "\"" + (dir / "elsewhere/b.png") + "\"",
         imported(1, dir / "elsewhere/b.png")},
        {"a folder whose name begins like the desktop's", "\"" + desk + "top/x.png\"",
         imported(1, desk + "top/x.png")},
    };
    for (const Case& c : cases) {
        host.log.clear();
        RunCommandLineImport(host, c.request);
        EXPECT_EQ(host.log, c.done) << c.what;
    }
    host.log.clear();
    // An unclosed quote names no file, and a name without a folder cannot be placed inside or
    // outside the desktop, so both requests do nothing.
    RunCommandLineImport(host, "\"open");
    RunCommandLineImport(host, "noslash.png");
    EXPECT_TRUE(host.log.empty());
    // When registration in place does not finish, the user is told. The list compared below has
    // one entry, so the requests before this one gave no message.
    targets.inPlace = RunOutcome::Stopped;
    RunCommandLineImport(host, "\"" + desk + "/x.png\"");
    EXPECT_EQ(prompts.prompter.texts(), (std::vector<std::string>{"インポートに失敗しました。"}));
    // Without a desktop root no folder counts as inside it, and the same path that was registered
    // in place above is now imported.
    host.desktop.clear();
    host.log.clear();
    RunCommandLineImport(host, "\"" + desk + "/x.png\"");
    EXPECT_EQ(host.log, imported(1, desk + "/x.png"));
    host.selected.clear();
    host.log.clear();
    RunCommandLineImport(host, "\"" + desk + "/x.png\"");
    EXPECT_TRUE(host.log.empty()) << "no folder selected: nothing to import into";
}

}  // namespace
