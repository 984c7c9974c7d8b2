// Refreshing folders from disk: vanished pages lose their rows, files the
// database lacks are registered where they lie (same file, nothing copied),
// texts join their pages, spool files are imported and deleted, the
// registration limit holds, and the walk never follows a link, never enters
// the program or system folders and ends on a loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>

#include "app/core/app_folders.h"
#include "import/files/folder_refresh.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "store/folder_files.h"
#include "store/known_folders.h"
#include "tests/import/draw_sample.h"
#include "tests/import/outside_fixture.h"
#include "tests/import/spool_sample.h"

namespace {

using import_testing::InodeOf;
using import_testing::Names;

using import_testing::Png;
using testing_support::ItemRow;
using testing_support::WriteFile;

// Answers the refresh's cancel questions and records what it reports. CheckCancel counts before it
// compares, so cancelAfter = 3 answers false three times and true from the fourth call on; the
// default of 1 << 30 is out of reach for these tests.
class FakeProgress final : public RefreshProgress {
public:
    bool CheckCancel() override { return ++checks > cancelAfter; }
    void SetStatusText(const std::string& text) override { status.push_back(text); }

    int checks = 0;
    int cancelAfter = 1 << 30;
    std::vector<std::string> status;
};

// Each test gets a fresh refresh over the fixture's document. The captures stand in for the
// renderers and the limit is 500 registered files, the number the full-folder test counts up to.
class FolderRefreshTest : public import_testing::OutsideDocumentTest {
protected:
    // Spool files are converted in the temporary work folder.
    FolderRefreshTest() {
        EXPECT_TRUE(InitAppFolders(dir / "bin/mortenab"));
        testing_support::UseOwnProgramFolder();
    }

    FakeProgress progress;
    // The documents the capture was asked to render for a thumbnail.
    std::vector<std::string> captured;
    // Both captures answer 2, which is also what RunHtmlCapture answers on failure, so no rendered
    // picture arrives here. The first one also notes the bare file name, which lets a test check
    // which documents were sent to be rendered.
    const ImportCaptures captures{
        [this](const CaptureJob& job) {
            captured.push_back(std::string(platform::FileNameOf(job.document)));
            return 2;
        },
        [](imaging::ImagingControl&, const std::string&) { return 2; }};
    FolderRefresh refresh{document, captures, 500};
};

// Saves one picture twice under the same path; only the last argument differs, 0 for the first
// page and 1 for the page added to it. The PNG it was loaded from is removed again, as a refresh
// would otherwise register it as a page of its own.
std::string TwoPageTiff(const std::string& path) {
    imaging::ImagingControl control;
    Png(path + ".png");
    EXPECT_EQ(control.Load(path + ".png", 0, 1, 1), imaging::kStatusOk);
    EXPECT_EQ(control.Save(path, imaging::kFormatTiff, 0, 0, 0), imaging::kStatusOk);
    EXPECT_EQ(control.Save(path, imaging::kFormatTiff, 0, 0, 1), imaging::kStatusOk);
    ::unlink((path + ".png").c_str());
    return path;
}

// Built from iterators rather than from a C string, so zero bytes in the binary sample are kept.
std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A spool file of the virtual printer holding one page.
std::string OnePageSpool() {
    import_testing::SpoolSample spool;
    spool.PageHeader(true, 1, 200, 200, 200, 160, 80);
    spool.Line(std::vector<std::uint8_t>(20, 0x0F)).Record("EP").Record("ED");
    return spool.text();
}

TEST_F(FolderRefreshTest, RowsOfVanishedPagesGoAndAStackLeftWithOnePageIsDissolved) {
    const std::string folder = dir / "f";
    testing_support::MakeDocumentFolder(
        folder, {ItemRow(1, "a", "png", 1), ItemRow(2, "b", "png", 1), ItemRow(3, "c", "png", 1),
                 ItemRow(4, "d", "png", 1), ItemRow(5, "gone", "pdf", 0)});
    ASSERT_TRUE(document.SelectFolder(folder, false));
    // Items 2 and 3 become a stack, but only b.png is put on disk. Losing c.png leaves the stack
    // with one page, and b must then come back as an ordinary item beside a and d.
    StackInfo stack;
    stack.StackTitle = "bc";
    const ObjectKey pages[] = {{ObjectKey::kItem, 2}, {ObjectKey::kItem, 3}};
    ASSERT_EQ(document.FolderDb().MergeN(stack, pages), 0);
    for (const char* name : {"a.png", "b.png"})
        Png(platform::JoinPath(folder, name));
    // The page file's name differs from the row's only in case.
    Png(platform::JoinPath(folder, "D.PNG"));

    EXPECT_EQ(refresh.RefreshOneFolder(progress, folder + "/", false), RunOutcome::Done);
    // Of the five rows, c and gone lose theirs, as they have no file. Row d survives because D.PNG
    // counts as its file, and it is not registered a second time under the upper-case name.
    EXPECT_EQ(Rows(folder),
              (std::vector<std::string>{"a.png image", "b.png image", "d.png image"}));
    EXPECT_EQ(progress.status, (std::vector<std::string>{"検索中...\n" + folder + "/"}));
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(FolderRefreshTest, FilesTheDatabaseLacksAreRegisteredWhereTheyLie) {
    const std::string folder = dir / "f";
    Png(folder + "/page.png");  // also makes the folder
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    ASSERT_TRUE(photo.save(QString::fromStdString(folder + "/b.jpg"), "JPG"));
    // The name is the image's full file name plus .TXT, which is what ties the text to b.jpg: the
    // two share the row "b.jpg text image". notes.txt has no such partner and gets its own row.
    WriteFile(folder + "/b.jpg.TXT", "text of b");
    WriteFile(folder + "/notes.txt", "a text of its own");
    WriteFile(folder + "/report.pdf", "%PDF-1.4\n%%EOF\n");
    TwoPageTiff(folder + "/multi.tif");
    WriteFile(folder + "/sketch.qdw", Bytes(import_testing::DrawSample(16, 2, 200, {})));
    WriteFile(folder + "/print.prn", OnePageSpool());
    // A spool file without a page is refused and stays.
    WriteFile(folder + "/empty.prn", import_testing::SpoolSample().Record("BD").text());
    // None of these names may gain a row: a leading dot, a DLL, no extension, the ~mb. prefix, an
    // empty extension, square brackets. The files themselves must stay, which the folder listing
    // checks further down.
    for (const char* skipped :
         {".hidden.png", "driver.DLL", "noextension", "~mb.aside.png", "a.", "bad[name].png"}) {
        WriteFile(folder + "/" + skipped, "x");
    }
    // Taken before the refresh. A copy put in the file's place would have another inode even with
    // equal name and bytes, so the later comparison shows that the very same file was registered.
    const unsigned long inode = InodeOf(folder + "/page.png");
    const std::vector<std::string> before = Names(folder);

    EXPECT_EQ(refresh.RefreshOneFolder(progress, folder + "/", true), RunOutcome::Done);

    // Sorted, because this test pins which rows exist and not the order in which the refresh adds
    // them.
    std::vector<std::string> rows = Rows(folder);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"b.jpg text image", "multi.tif", "notes.txt",
                                              "page.png image", "print.tif image", "report.pdf",
                                              "sketch.qdw"}));
    EXPECT_EQ(InodeOf(folder + "/page.png"), inode);
    // The expected listing is the old one with a single exchange, print.prn for print.tif. The
    // refused empty.prn and the skipped files therefore have to be there still.
    std::vector<std::string> after = before;
    after.erase(std::find(after.begin(), after.end(), "print.prn"));
    after.push_back("print.tif");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(Names(folder), after)
        << "nothing copied; the spool file became a page and was deleted";
    EXPECT_EQ(captured, (std::vector<std::string>{"report.pdf"}));

    // A second refresh finds nothing new.
    EXPECT_EQ(refresh.RefreshOneFolder(progress, folder + "/", true), RunOutcome::Done);
    // Still seven: registered files are recognised by their rows, b.jpg.TXT does not turn up as a
    // separate document, and empty.prn is no more accepted than before.
    EXPECT_EQ(Rows(folder).size(), 7u);
}

// The text is found first and has to stand alone as c.png.TXT. When c.png appears, the next
// refresh must fold both into one row; a leftover text row would show up as a second entry.
TEST_F(FolderRefreshTest, AnImageTakesOverItsTextRegisteredBefore) {
    const std::string folder = dir / "f";
    WriteFile(folder + "/c.png.TXT", "text first");
    EXPECT_EQ(refresh.RefreshOneFolder(progress, folder + "/", false), RunOutcome::Done);
    EXPECT_EQ(Rows(folder), (std::vector<std::string>{"c.png.TXT"}));
    Png(folder + "/c.png");
    EXPECT_EQ(refresh.RefreshOneFolder(progress, folder + "/", false), RunOutcome::Done);
    EXPECT_EQ(Rows(folder), (std::vector<std::string>{"c.png text image"}));
}

TEST_F(FolderRefreshTest, AFullFolderTakesWhatFitsAndSaysSoOnce) {
    const std::string folder = dir / "f";
    std::vector<std::string> rows;
    // Each of the 499 rows gets a file on disk. Without it the refresh would drop the row as
    // vanished, and the folder would have room for all the new files.
    for (int i = 1; i <= 499; ++i) {
        const std::string title = "p" + std::to_string(i);
        rows.push_back(ItemRow(i, title, "txt", 0));
        WriteFile(folder + "/" + title + ".txt", "x");
    }
    testing_support::MakeDocumentFolder(folder, rows);
    for (const char* name : {"new1.txt", "new2.txt", "new3.txt"})
        WriteFile(folder + "/" + name, "x");
    WriteFile(folder + "/late.prn", OnePageSpool());

    EXPECT_EQ(refresh.RefreshOneFolder(progress, folder + "/", false), RunOutcome::Done);
    // 499 rows plus one of the three new texts makes 500. Two texts are left over, yet the message
    // below is expected once, not once per file.
    EXPECT_EQ(Rows(folder).size(), 500u);
    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{
                  folder + "\nこのフォルダは登録上限を超えました。\n追加登録できません。"}));
    EXPECT_EQ(platform::KindOf(folder + "/late.prn"), platform::EntryKind::File)
        << "spool files wait when the folder is full";
}

TEST_F(FolderRefreshTest, TheWalkFollowsNoLinkEntersNoProgramOrSystemFolderAndEndsOnALoop) {
    const std::string root = dir / "desk";
    Png(root + "/sub/a.png");
    Png(dir / "outside/x.png");
    Png(root + "/sys/s.png");
    // Three links to refuse: sub/loop leads back to the root and would make the walk endless, out
    // leads to a folder elsewhere, and sub/x.png is a link to a file, which must not be registered
    // either.
    ASSERT_EQ(::symlink(root.c_str(), (root + "/sub/loop").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (root + "/out").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "outside/x.png").c_str(), (root + "/sub/x.png").c_str()), 0);
    testing_support::MakeDocumentFolder(root + "/prog", {});
    testing_support::MakeDocumentFolder(root + "/prog/db", {});
    Png(root + "/prog/p.png");
    SetProgramFolder(root + "/prog/");
    // The folder settings are global and outlive the fixture, so the old list is kept and put back
    // right after the walk. The ASSERTs that could leave the test early all come before the
    // settings are changed.
    const std::vector<std::string> system = SystemFolders();
    SetSystemFolders({root + "/sys"});

    EXPECT_EQ(refresh.RefreshFolderFromDisk(progress, root + "/", false), RunOutcome::Done);

    SetSystemFolders(system);
    testing_support::UseOwnProgramFolder();
    EXPECT_EQ(Rows(root + "/sub"), (std::vector<std::string>{"a.png image"}));
    // A folder that was entered would have been given an info.mdb, so its absence shows that the
    // walk stayed out. The program folder had a database beforehand, hence the check for empty
    // rows there instead.
    EXPECT_EQ(platform::KindOf(dir / "outside/info.mdb"), platform::EntryKind::Missing);
    EXPECT_EQ(platform::KindOf(root + "/sys/info.mdb"), platform::EntryKind::Missing);
    EXPECT_EQ(Rows(root + "/prog"), std::vector<std::string>{});
    std::vector<std::string> visited = progress.status;
    std::sort(visited.begin(), visited.end());
    // One status text per folder visited: the root and sub. Following the loop would add
    // desk/sub/loop/ and so on.
    EXPECT_EQ(visited, (std::vector<std::string>{"検索中...\n" + root + "/",
                                                 "検索中...\n" + root + "/sub/"}));
}

TEST_F(FolderRefreshTest, ACancelEndsTheWalk) {
    const std::string root = dir / "desk";
    Png(root + "/a/1.png");
    Png(root + "/b/2.png");
    // The fourth question is answered with a cancel. Three folders could be announced (desk, a and
    // b), so at most two texts means the walk ended early; the exact number is left open, as it
    // depends on how often the refresh asks.
    progress.cancelAfter = 3;
    EXPECT_EQ(refresh.RefreshFolderFromDisk(progress, root, false), RunOutcome::Stopped);
    EXPECT_LE(progress.status.size(), 2u);
}

TEST_F(FolderRefreshTest, FilesNamedAreRegisteredInPlaceAndThePaneFilledAgain) {
    const std::string folder = dir / "f";
    Png(folder + "/scan.png");
    WriteFile(folder + "/memo.txt", "memo");
    WriteFile(folder + "/other.txt", "not named");
    const unsigned long inode = InodeOf(folder + "/scan.png");
    // Fills the pane while the folder has no rows, then empties the log, so that a "clear cells"
    // found later can only come from the registration.
    document.MakeListForThumbView(folder + "/", true);
    windows.log.clear();

    // missing.png does not exist, and ../f/other.txt reaches an existing file of this very folder
    // through a path instead of a plain name. Both are passed over without spoiling the result:
    // the other two are registered and the answer is Done.
    EXPECT_EQ(refresh.RegisterFilesInPlace(
                  folder + "/", {"scan.png", "memo.txt", "missing.png", "../f/other.txt"}),
              RunOutcome::Done);

    EXPECT_EQ(Rows(folder), (std::vector<std::string>{"scan.png image", "memo.txt"}));
    EXPECT_EQ(InodeOf(folder + "/scan.png"), inode);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"memo.txt", "other.txt", "scan.png"}));
    EXPECT_NE(std::find(windows.log.begin(), windows.log.end(), "clear cells"), windows.log.end());
    EXPECT_EQ(document.Holder().GetSize(), 2);

    // With no folder to register in, the answer is Stopped rather than Done.
    EXPECT_EQ(refresh.RegisterFilesInPlace(dir / "nowhere/", {"a.png"}), RunOutcome::Stopped);
}

}  // namespace
