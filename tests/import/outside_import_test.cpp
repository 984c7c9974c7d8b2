// The runs of requests from outside through the real file import: the
// documents of a description and of the earlier product's data folders
// land in new folders of the folder shown with their pages and texts, a
// page the import leaves out sends the description's files to a rescue
// folder, and a file named on a command line inside the desktop is
// registered where it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/core/app_folders.h"
#include "app/core/work_folders.h"
#include "app/document/import_progress.h"
#include "import/files/file_import_service.h"
#include "import/outside/outside_requests.h"
#include "import/outside/target_folders.h"
#include "platform/paths.h"
#include "store/folder_files.h"
#include "tests/import/outside_fixture.h"

// The specialisation has to stand before the fixture below, whose base class calls MakeImport for
// this type; C++ does not allow it to follow the first use. Both capture callbacks are stubs that
// answer with a constant.
template <>
FileImportService import_testing::MakeImport<FileImportService>() {
    return FileImportService([](const CaptureJob&) { return 2; },
                             [](imaging::ImagingControl&, const std::string&) { return 2; });
}

namespace {

using import_testing::InodeOf;
using import_testing::Names;
using import_testing::Png;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The windows of a run over the document: its import progress, the folder
// dialog answering with the list it was given, the tree recorded and its
// selection set by the test.
class DocumentRequestHost final : public OutsideRequestHost {
public:
    // The target host works on the same document as the test, so folders made during a run can be
    // read back through it.
    DocumentRequestHost(CFB3Doc& document, const ImportCaptures& captures)
        : document_(document), targets_(document, captures) {}

    TargetFolderHost& Targets() override { return targets_; }
    // Returns the offered folders unchanged, as if the user had confirmed the dialog without
    // editing.
    std::optional<std::vector<std::string>> EditMigrationFolders(
        const std::vector<std::string>& folders) override {
        return folders;
    }
    // This host owns the progress and the target host just borrows a pointer to it until EndRun.
    void BeginRun(int total) override {
        progress_ = document_.ShowImportProgress();
        progress_->SetFileCount(total);
        targets_.SetProgress(progress_.get());
    }
    void EndRun(const std::string& firstTarget) override {
        // The borrowed pointer is cleared before the progress is destroyed; in the other order the
        // target host would hold a dangling pointer for a moment.
        targets_.SetProgress(nullptr);
        progress_.reset();
        log.push_back("end " + firstTarget);
    }
    std::string ImportFolder() override { return WorkFolder(kImportWorkFolder); }
    std::string DesktopRoot() override { return desktop; }
    std::string SelectedFolder() override { return selected; }

    std::vector<std::string> log;
    std::string desktop;
    std::string selected;

private:
    CFB3Doc& document_;
    DocumentTargetHost targets_;
    std::unique_ptr<ImportProgress> progress_;
};

// Runs requests through the real file import, with a document showing the folder desk/shown inside
// the desktop. New target folders are made below that shown folder.
class OutsideImportTest : public import_testing::DocumentTest<FileImportService> {
protected:
    OutsideImportTest() {
        EXPECT_TRUE(InitAppFolders(dir / "bin/mortenab"));
        testing_support::UseOwnProgramFolder();
        std::filesystem::create_directories(shown);
        testing_support::MakeDocumentFolder(shown, {});
        // The document has to show a folder before a request runs, because the targets are created
        // inside the folder shown.
        document.MakeListForThumbView(shown + "/", true);
        host.desktop = dir / "desk/";
    }

    // Both members are built from members of the base class, which exist by then, and before the
    // constructor body above uses them.
    const std::string shown = dir / "desk/shown";
    DocumentRequestHost host{document, import.Captures()};
};

// Two pages make a stack, numbered 1/1 and 1/2, while the single page of the second document stays
// a plain item. The title p#1 loses its '#', and its attached text follows the new name:
// p#1.png.TXT arrives as p1.jpg.TXT.
TEST_F(OutsideImportTest, ADescriptionsDocumentsArriveWithTheirTextsAndTheFilesAreGone) {
    const std::string import = WorkFolder(kImportWorkFolder);
    Png(import + "p#1.png");
    WriteFile(import + "p#1.png.TXT", "text of page 1");
    Png(import + "p2.png");
    Png(import + "q.png");
    WriteFile(import + "d.ini",
              "[Command]\nImportObjCount=2\nImportItemTotal=3\n"
              "[ImportObj1]\nItemCount=2\nStackTitle=会議\nItemTitle1=p#1\nItemExt1=png\n"
              "ItemAttachedExt1=TXT\nItemTitle2=p2\nItemExt2=png\n"
              "[ImportObj2]\nItemCount=1\nStackTitle=one\nItemTitle1=q\nItemExt1=png\n");

    RunQlpImport(host, "/Import \"d.ini\"");

    const std::string target = shown + "/QLPからのインポート";
    EXPECT_EQ(host.log, (std::vector<std::string>{"end " + target}));
    // The white colour pages are stored as JPEG, as the settings ask.
    EXPECT_EQ(Rows(target), (std::vector<std::string>{"p1.jpg stack 1/1 text image",
                                                      "p2.jpg stack 1/2 image", "q.jpg image"}));
    EXPECT_EQ(ReadFile(target + "/p1.jpg.TXT"), "text of page 1");
    // A complete run removes the pages, the texts and the description itself, and leaves nothing
    // to rescue.
    EXPECT_EQ(Names(import), std::vector<std::string>{});
    EXPECT_EQ(Names(WorkFolder("rescue")), std::vector<std::string>{});
}

TEST_F(OutsideImportTest, APageLeftOutSendsTheFilesToARescueFolder) {
    const std::string import = WorkFolder(kImportWorkFolder);
    Png(import + "a.png");
    // The second page is described but its file does not exist, so the document is taken in only
    // partly.
    WriteFile(import + "d.ini",
              "[Command]\nImportObjCount=1\nImportItemTotal=2\n"
              "[ImportObj1]\nItemCount=2\nStackTitle=s\nItemTitle1=a\nItemExt1=png\n"
              "ItemTitle2=absent\nItemExt2=png\n");

    RunQlpImport(host, "/Import d.ini");

    // One page is left of the two, and a single page is not made into a stack. It is imported and
    // its source still goes to the rescue folder, since the run as a whole was incomplete.
    EXPECT_EQ(Rows(shown + "/QLPからのインポート"), (std::vector<std::string>{"a.jpg image"}));
    EXPECT_EQ(Names(import), std::vector<std::string>{});
    const std::vector<std::string> rescues = Names(WorkFolder("rescue"));
    ASSERT_EQ(rescues.size(), 1u);
    const std::string rescue = platform::JoinPath(WorkFolder("rescue"), rescues.front());
    EXPECT_EQ(Names(rescue), (std::vector<std::string>{"a.png", "d.ini"}));
    // Only the last message is compared; the run may have reported the absent page before it.
    EXPECT_EQ(prompts.prompter.texts().back(),
              "取り込めなかったインポートのファイルを次のフォルダに移しました。\n" + rescue);
}

TEST_F(OutsideImportTest, TheEarlierProductsPagesBecomeStacksWithTheirTexts) {
    const std::string data = dir / "fb2";
    WriteFile(data + "/info.idd", "");
    WriteFile(data + "/info.sig", "");
    // The page image carries the name .TXT.WRD but holds PNG data, so the real import has to read
    // it by content and not by extension.
    Png(data + "/A01.TXT.WRD");
    WriteFile(data + "/A01.TXT", "ocr text");
    Png(data + "/A02.TXT.WRD");
    WriteFile(data + "/B1.TXT", "text page");
    WriteFile(dir / "list.txt", "[OCRFB]\nFolderList=" + data + "\n");

    RunFb2Migration(host, "/FB2.Import \"" + (dir / "list.txt") + "\"");

    const std::string target = shown + "/FB2からのデータ移行";
    EXPECT_EQ(host.log, (std::vector<std::string>{"end " + target}));
    const std::vector<std::string> rows = Rows(target);
    ASSERT_EQ(rows.size(), 3u);
    // The extension of the stored image is left open here; the stem, the place in the stack and
    // the attached text are what count.
    EXPECT_TRUE(rows[0].starts_with("A01.")) << rows[0];
    EXPECT_TRUE(rows[0].ends_with("stack 1/1 text image")) << rows[0];
    EXPECT_TRUE(rows[1].ends_with("stack 1/2 image")) << rows[1];
    EXPECT_EQ(rows[2], "B1.TXT");
    // Six files are two markers, two images and two texts: a migration copies and leaves its
    // source untouched.
    EXPECT_EQ(Names(data).size(), 6u) << "the earlier product's files stay";
}

TEST_F(OutsideImportTest, AFileNamedInsideTheDesktopIsRegisteredWhereItLies) {
    Png(dir / "desk/sub/scan.png");
    // The inode is taken before the run. If it is the same afterwards, the file was neither
    // replaced by a copy nor converted, which the unchanged .png extension in the rows confirms.
    const unsigned long inode = InodeOf(dir / "desk/sub/scan.png");

    RunCommandLineImport(host, "\"" + (dir / "desk/sub/scan.png") + "\"");

    EXPECT_EQ(Rows(dir / "desk/sub"), (std::vector<std::string>{"scan.png image"}));
    EXPECT_EQ(InodeOf(dir / "desk/sub/scan.png"), inode);
    EXPECT_EQ(Names(dir / "desk/sub"), (std::vector<std::string>{"scan.png"}));
    // EndRun is what writes to this log, so an empty log shows that registering in place did not
    // go through a run of the windows.
    EXPECT_TRUE(host.log.empty());
}

TEST_F(OutsideImportTest, FilesNamedOutsideTheDesktopAreImportedIntoTheSelectedFolder) {
    Png(dir / "elsewhere/a.png");
    Png(dir / "elsewhere/b.png");
    host.selected = shown + "/";

    // The missing file stands between two good ones, to show that it is reported and the import
    // goes on to b.png.
    RunCommandLineImport(host, "\"" + (dir / "elsewhere/a.png") + "\" \"" +
                                   (dir / "elsewhere/missing.png") + "\" \"" +
                                   (dir / "elsewhere/b.png") + "\"");

    EXPECT_EQ(Rows(shown), (std::vector<std::string>{"a.jpg image", "b.jpg image"}))
        << "colour pages are stored in the settings' format";
    EXPECT_EQ(Names(dir / "elsewhere"), (std::vector<std::string>{"a.png", "b.png"}))
        << "imported files are copied, never moved";
    EXPECT_EQ(
        prompts.prompter.texts(),
        std::vector<std::string>{"「 " + (dir / "elsewhere/missing.png") +
                                 " 」をインポートしようとしましたが、発見できませんでした。"});
    // The run ends with an empty first target, because the files went into the selected folder and
    // no target folder was made.
    EXPECT_EQ(host.log, (std::vector<std::string>{"end "}));
}

}  // namespace
