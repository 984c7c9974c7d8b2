// Pasting documents that the clipboard names into the current folder, over
// real folders: duplicates in the same folder, files and rows copied from
// another folder without a stored position, clashes that skip one document,
// the registration limit, source folders that are gone, damaged, of another
// program or named by a crafted path, missing page files and failed copies.
// The source folder is compared byte for byte after every paste.
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <map>

#include "app/document/document_files.h"
#include "app/document/document_paste.h"
#include "platform/pending_file.h"
#include "tests/app/copies_fixture.h"

namespace {

using clipboard_block::DocumentReference;
using testing_support::ItemRow;
using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kNotFoundTail =
    " 」を貼り付けようとしましたが、コピーした文書を発見できませんでした。";

// The name is the bare title for a stack, such as "S", and title and extension for a single item,
// such as "doc.pdf".
std::string NotFound(const std::string& name) {
    return "文書「 " + name + kNotFoundTail;
}
// Messages show only the last part of the target's path, so the folder name is fixed here to match
// the fixture's.
std::string DocumentClash(const std::string& name) {
    return "フォルダ「 target 」内に同名の文書「 " + name +
           " 」が存在します。\n貼り付けを中止します。";
}
std::string FileClash(const std::string& name) {
    return "フォルダ「 target 」内に同名のファイル「 " + name +
           " 」が存在します。\n貼り付けを中止します。";
}

// Every entry of a folder with the hash of its bytes; a folder as "<folder>".
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> hashes;
    // A folder that cannot be listed gives an empty map, the same as an empty folder. The map is
    // sorted by name, so two snapshots compare equal whatever order the listing came in.
    for (const auto& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{})) {
        const std::string bytes = entry.kind == platform::EntryKind::File
                                      ? ReadFile(platform::JoinPath(folder, entry.name))
                                      : "<other>";
        hashes[entry.name] =
            QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
                .toHex()
                .toStdString();
    }
    return hashes;
}

// The snapshot of the folder's document files, `pasted` left out.
std::map<std::string, std::string> DocumentFiles(const std::string& folder,
                                                 const std::string& pasted) {
    std::map<std::string, std::string> snapshot = Snapshot(folder);
    // Names the program reserves for itself are dropped too; what is left are the files that
    // pasting another document must not alter.
    std::erase_if(snapshot, [&](const auto& entry) {
        return entry.first == pasted || IsReservedFileName(entry.first);
    });
    return snapshot;
}

// Gives each test a filled source folder and the path of a target that does not exist yet: a test
// makes it with MakeTarget or leaves it missing on purpose. The source is compared with its
// earlier snapshot when the test ends, so a test that changes the source itself has to take the
// snapshot again.
class PasteTest : public testing_support::CopiesTest {
protected:
    PasteTest() {
        // Items 1 and 2 are the pages of stack S; 3 to 6 are single items. Item 3 has an attached
        // text, stored as its file name plus the text extension: doc.pdf.TXT. Item 6 is a text
        // document of its own, titled "b.tif", whose file b.tif.TXT looks just like the attached
        // text of a b.tif. The updates without a WHERE give each row a position other than zero,
        // so a position carried over by a paste would show.
        source = Folder(
            "source",
            store_testing::Join({store_testing::StackStatements(1, "S", 1, {1, 2}),
                                 {ItemRow(3, "doc", "pdf", 0), ItemRow(4, "a", "tif", 0),
                                  ItemRow(5, "next", "png", 0), ItemRow(6, "b.tif", "TXT", 0),
                                  "UPDATE ItemMST SET TextExt = 'TXT' WHERE ItemNo = 3",
                                  "UPDATE ItemMST SET SingleItemPosX = 40, SingleItemPosY = 50",
                                  "UPDATE StackMST SET StackPosX = 60, StackPosY = 70"}}),
            {"S-1.jpg", "S-2.jpg", "doc.pdf", "doc.pdf.TXT", "a.tif", "next.png", "b.tif.TXT"});
        target = dir / "target";
    }

    // Runs after the constructor has filled the source; a derived fixture that alters the source
    // does so before calling this.
    void SetUp() override { sourceBefore = Snapshot(source); }
    // The paste only ever reads its source folder.
    void TearDown() override { EXPECT_EQ(Snapshot(source), sourceBefore); }

    // The target folder with the rows and files (each file's content its
    // name), made current and shown.
    void MakeTarget(const std::vector<std::string>& rows, const std::vector<std::string>& files) {
        Folder("target", rows, files);
        Open(target);
    }

    // The fields are folder, stack flag, title and extension. A stack has no extension, and the
    // folder ends in a separator.
    DocumentReference Stack(const std::string& title) const {
        return {source + "/", true, title, {}};
    }
    DocumentReference Item(const std::string& title, const std::string& ext) const {
        return {source + "/", false, title, ext};
    }

    // A new DocumentPaste is made for each call, so two pastes in one test share only the document
    // and what is on disk.
    DocumentPaste::Result Paste(const std::vector<DocumentReference>& references) {
        return DocumentPaste(document).Paste(target, references);
    }

    std::string source;
    std::string target;
    std::map<std::string, std::string> sourceBefore;
};

TEST_F(PasteTest, PastingFromAnotherFolderCopiesFilesAndRowsWithoutAPosition) {
    MakeTarget({}, {});

    EXPECT_EQ(Paste({Stack("S"), Item("doc", "pdf")}), DocumentPaste::Result::Done);

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Files(target),
              (std::vector<std::string>{"S-1.jpg", "S-2.jpg", "doc.pdf", "doc.pdf.TXT"}));
    EXPECT_EQ(ReadFile(platform::JoinPath(target, "doc.pdf.TXT")), "doc.pdf.TXT");
    EXPECT_EQ(ReadFile(platform::JoinPath(target, "S-2.jpg")), "S-2.jpg");
    // The source holds 60 and 70 here, and 40 and 50 for the single item below; the zeros show
    // that the positions were not taken along.
    EXPECT_EQ(Rows(target, "SELECT StackTitle, StackPosX, StackPosY FROM StackMST"),
              std::vector<std::string>{"S|0|0"});
    EXPECT_EQ(Rows(target, "SELECT ItemTitle, PageNo FROM ItemMST WHERE StackNo = 1"),
              (std::vector<std::string>{"S-1.jpg|1", "S-2.jpg|2"}));
    // Pages belong to a stack, so a null StackNo picks out the single item. Its TextExt has to
    // come along, or the copied doc.pdf.TXT would no longer be tied to it.
    EXPECT_EQ(Rows(target,
                   "SELECT ItemTitle, SingleItemPosX, SingleItemPosY, TextExt FROM ItemMST "
                   "WHERE StackNo IS NULL"),
              std::vector<std::string>{"doc.pdf|0|0|TXT"});
    // The pane is filled anew with both documents.
    EXPECT_NE(std::find(windows.log.begin(), windows.log.end(), "clear cells"), windows.log.end());
    // The holder counts documents, not pages: three item rows were added, but the two pages of S
    // make one entry.
    EXPECT_EQ(document.Holder().GetSize(), 2);
}

TEST_F(PasteTest, PastingIntoTheSameFolderDuplicates) {
    MakeTarget(store_testing::Join({store_testing::StackStatements(1, "T", 1, {1, 2}),
                                    {ItemRow(3, "own", "png", 0)}}),
               {"T-1.jpg", "T-2.jpg", "own.png"});
    // Naming the target itself as the source turns the paste into a duplication, where the same
    // names would otherwise be clashes.
    const std::string here = target + "/";

    EXPECT_EQ(Paste({{here, false, "own", "png"}, {here, true, "T", {}}}),
              DocumentPaste::Result::Done);

    EXPECT_TRUE(Messages().empty());
    // The copy has a new name but the old content, which in these folders is the original file's
    // name.
    EXPECT_EQ(ReadFile(platform::JoinPath(target, "ownのコピー.png")), "own.png");
    EXPECT_EQ(Rows(target, "SELECT StackTitle FROM StackMST ORDER BY StackNo"),
              (std::vector<std::string>{"T", "Tのコピー"}));
    // T, own and one copy of each.
    EXPECT_EQ(document.Holder().GetSize(), 4);
}

TEST_F(PasteTest, TheTargetThroughALinkIsTheSameFolder) {
    MakeTarget({ItemRow(1, "own", "png", 0)}, {"own.png"});
    ASSERT_EQ(::symlink(target.c_str(), (dir / "link").c_str()), 0);

    // The link's path differs from the target's as text. Compared that way, the paste would count
    // as coming from another folder and own.png would clash with itself; a duplicate shows that
    // the folders were recognized as one.
    EXPECT_EQ(Paste({{dir / "link/", false, "own", "png"}}), DocumentPaste::Result::Done);

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ReadFile(platform::JoinPath(target, "ownのコピー.png")), "own.png");
}

// The rows and files are what the target holds before the paste, either of which may be in the
// way. The flag chooses between a stack and a single item, and ext is not used for a stack. The
// name also becomes part of the test's name, so it must be unique and made of letters and digits.
struct ClashCase {
    const char* name;
    std::vector<std::string> targetRows;
    std::vector<std::string> targetFiles;
    bool stack;
    std::string title;
    std::string ext;
    std::string message;
};

// Found by GoogleTest through argument lookup, so a case is shown by its name instead of as raw
// bytes.
void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because PasteTest already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class ClashTest : public PasteTest, public ::testing::WithParamInterface<ClashCase> {};

// A clash skips its document, leaves what the target holds as it was, and
// the next document is still pasted.
TEST_P(ClashTest, AClashSkipsTheDocumentAndTheNextIsPasted) {
    const ClashCase& c = GetParam();
    MakeTarget(c.targetRows, c.targetFiles);
    // Taken before the paste and with no name left out, to be compared with the state afterwards.
    const std::map<std::string, std::string> held = DocumentFiles(target, {});
    const DocumentReference clashing = c.stack ? Stack(c.title) : Item(c.title, c.ext);

    // The clashing document goes first, so a pasted next.png proves that the paste went on after
    // the message.
    EXPECT_EQ(Paste({clashing, Item("next", "png")}), DocumentPaste::Result::Done);

    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    for (const std::string& file : c.targetFiles)
        EXPECT_EQ(ReadFile(platform::JoinPath(target, file)), file);
    EXPECT_EQ(ReadFile(platform::JoinPath(target, "next.png")), "next.png");
    // Apart from next.png nothing may have been added, not even part of the clashing document:
    // when S-2.jpg is in the way, S-1.jpg must not be left behind although its own name was free.
    EXPECT_EQ(DocumentFiles(target, "next.png"), held);
}

// A clash can come from a row without a file or from a file without a row. The two text cases are
// one collision seen from both sides: the attached text of a.tif would be a.tif.TXT, which is also
// the file of a text item titled "a.tif". The message depends on which name is taken: the single
// item's own name gives the document message, even if only an unregistered file bears it, while
// the name of a stack's page or of an attached text gives the file message.
INSTANTIATE_TEST_SUITE_P(
    Clashes, ClashTest,
    ::testing::Values(ClashCase{"AStackOfTheSameTitle",
                                store_testing::StackStatements(1, "S", 1, {1, 2}),
                                {},
                                true,
                                "S",
                                "",
                                DocumentClash("S")},
                      ClashCase{"AnItemOfTheSameName",
                                {ItemRow(1, "doc", "pdf", 0)},
                                {},
                                false,
                                "doc",
                                "pdf",
                                DocumentClash("doc.pdf")},
                      ClashCase{"ATextItemWhoseFileWouldBeTheAttachedText",
                                {ItemRow(1, "a.tif", "TXT", 0)},
                                {"a.tif.TXT"},
                                false,
                                "a",
                                "tif",
                                DocumentClash("a.tif")},
                      ClashCase{"AnItemWhoseAttachedTextTheTextItemWouldBe",
                                {ItemRow(1, "b", "tif", 0)},
                                {},
                                false,
                                "b.tif",
                                "TXT",
                                DocumentClash("b.tif.TXT")},
                      ClashCase{"AnUnregisteredFileUnderTheItemsName",
                                {},
                                {"a.tif"},
                                false,
                                "a",
                                "tif",
                                DocumentClash("a.tif")},
                      ClashCase{"AnUnregisteredFileUnderAPagesName",
                                {},
                                {"S-2.jpg"},
                                true,
                                "S",
                                "",
                                FileClash("S-2.jpg")},
                      ClashCase{"AFileUnderAPastedDocumentsTextNameIsAClashAndStays",
                                {},
                                {"doc.pdf.TXT"},
                                false,
                                "doc",
                                "pdf",
                                FileClash("doc.pdf.TXT")}),
    [](const ::testing::TestParamInfo<ClashCase>& info) { return info.param.name; });

// Gives rows only, numbered from 1 and titled d1.jpg, d2.jpg and so on. No files go with them,
// which is enough to fill a folder up to a count.
std::vector<std::string> ItemRows(int count) {
    std::vector<std::string> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(ItemRow(i, "d" + std::to_string(i), "jpg", 0));
    return rows;
}

TEST_F(PasteTest, TheLimitStopsATwoPageStackAndLetsASingleItemPass) {
    // The limit counts pages, not documents: 499 rows and the two pages of S would make 501, over
    // the limit of 500, while one single item makes exactly 500 and still fits.
    MakeTarget(ItemRows(499), {});

    // Unlike a clash, the limit ends the whole paste: next.png is not tried, though it would have
    // fitted by itself.
    EXPECT_EQ(Paste({Stack("S"), Item("next", "png")}), DocumentPaste::Result::Stopped);
    EXPECT_EQ(Messages(), std::vector<std::string>{"データの登録は、各フォルダ 500 件までです。"});
    EXPECT_EQ(prompts.prompter.shown.back().message.caption, "文書の貼り付け");
    // ReadFile answers "<missing>" for a file that is not there. The first page is absent too, so
    // the stack was refused as a whole and not cut off at the limit.
    EXPECT_EQ(ReadFile(platform::JoinPath(target, "S-1.jpg")), "<missing>");
    EXPECT_EQ(ReadFile(platform::JoinPath(target, "next.png")), "<missing>");

    EXPECT_EQ(Paste({Item("next", "png")}), DocumentPaste::Result::Done);
    // Still the one message from the first paste; the second added none.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(ReadFile(platform::JoinPath(target, "next.png")), "next.png");
    EXPECT_EQ(Rows(target, "SELECT count(*) FROM ItemMST"), std::vector<std::string>{"500"});
}

TEST_F(PasteTest, AVanishedSourceFolderGivesEachRecordNotFoundAndThePaneIsFilledAnew) {
    MakeTarget({}, {});
    const std::string gone = dir / "gone/";

    // Each reference gets its own message, and the result is Done, since a document that cannot be
    // found does not stop the others.
    EXPECT_EQ(Paste({{gone, true, "S", {}}, {gone, false, "doc", "pdf"}}),
              DocumentPaste::Result::Done);

    EXPECT_EQ(Messages(), (std::vector<std::string>{NotFound("S"), NotFound("doc.pdf")}));
    EXPECT_EQ(prompts.prompter.shown.front().message.caption, "文書の貼り付け");
    EXPECT_NE(std::find(windows.log.begin(), windows.log.end(), "clear cells"), windows.log.end());
}

TEST_F(PasteTest, NotFoundForTitlesThatAreNotThereOrNotASingleItem) {
    MakeTarget({}, {});

    // S-1.jpg does exist in the source, as a row and as a file, but it is a page of S and so
    // cannot be pasted as a single item. The last title has 300 characters, more than the 255
    // bytes common file systems allow in a name, and must come back in the message uncut.
    EXPECT_EQ(Paste({Stack("none"), Item("none", "pdf"), Item("S-1", "jpg"),
                     Stack(std::string(300, 'x'))}),
              DocumentPaste::Result::Done);

    EXPECT_EQ(Messages(),
              (std::vector<std::string>{NotFound("none"), NotFound("none.pdf"), NotFound("S-1.jpg"),
                                        NotFound(std::string(300, 'x'))}));
    EXPECT_TRUE(Files(target).empty());
}

// A source whose stack S still has the row of its second page but no longer the file.
class MissingPageTest : public PasteTest {
protected:
    void SetUp() override {
        // The page is removed before the base class takes its snapshot; the other way round,
        // TearDown would report the removal as a change made by the paste.
        ASSERT_EQ(::unlink(platform::JoinPath(source, "S-2.jpg").c_str()), 0);
        PasteTest::SetUp();
    }
};

TEST_F(MissingPageTest, AStackWithAMissingPageFileIsRefusedWhole) {
    MakeTarget({}, {});

    // A page already missing skips only its stack, so the result is Done and next.png follows.
    // This differs from a copy that fails under way, which stops the paste.
    EXPECT_EQ(Paste({Stack("S"), Item("next", "png")}), DocumentPaste::Result::Done);

    EXPECT_EQ(Messages(), std::vector<std::string>{NotFound("S")});
    // S-1.jpg was there to be copied, so its absence shows that the stack is not pasted in part.
    EXPECT_EQ(Files(target), (std::vector<std::string>{"next.png"}));
    EXPECT_TRUE(Rows(target, "SELECT StackTitle FROM StackMST").empty());
}

struct SourceCase {
    const char* name;
    // Makes the folder the reference names (under the test's folder) and
    // answers the path the clipboard carries.
    std::string (*make)(const std::string& dir, const std::string& source);
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

// The folder has the page file doc.pdf in each case, so only its database can be the reason for
// refusal. An empty mdb argument means that no info.mdb is written.
std::string PlainFolder(const std::string& dir, const std::string& name, const std::string& mdb) {
    const std::string folder = platform::JoinPath(dir, name);
    WriteFile(platform::JoinPath(folder, "doc.pdf"), "doc.pdf");
    if (!mdb.empty()) WriteFile(platform::JoinPath(folder, "info.mdb"), mdb);
    return folder + "/";
}

class SourceFolderTest : public PasteTest, public ::testing::WithParamInterface<SourceCase> {};

// Any program may write the clipboard: a folder that is not plainly a
// readable document folder gives the not-found message and is never
// written to (no backup restored, no template copied, no database made).
TEST_P(SourceFolderTest, ASourceFolderThatIsNotAReadableDocumentFolderIsLeftUntouched) {
    MakeTarget({}, {});
    // A relative path would name the source from the test's folder.
    const std::string cwd = platform::CanonicalPath(".");
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    const std::string named = GetParam().make(dir.path(), source);
    // Resolved while the working directory is still the test's folder, because "source/" leads to
    // the source only from there. The absolute path stays valid after the change back.
    const std::string real = platform::CanonicalPath(named);
    const std::map<std::string, std::string> before = Snapshot(real);

    const DocumentPaste::Result result = Paste({{named, false, "doc", "pdf"}});
    // The working directory belongs to the whole process, so it is put back before the results are
    // checked and before another test runs.
    ASSERT_EQ(::chdir(cwd.c_str()), 0);

    EXPECT_EQ(result, DocumentPaste::Result::Done);

    EXPECT_EQ(Messages(), std::vector<std::string>{NotFound("doc.pdf")});
    // Where the case makes a folder of its own, this is the check that nothing was written there;
    // the source itself is covered by TearDown as well.
    EXPECT_EQ(Snapshot(real), before);
    EXPECT_TRUE(Files(target).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceFolderTest,
    ::testing::Values(
        SourceCase{"WithoutADatabase",
                   [](const std::string& dir, const std::string&) {
                       return PlainFolder(dir, "nodb", "");
                   }},
        SourceCase{"WithADamagedDatabase",
                   [](const std::string& dir, const std::string&) {
                       // 4096 times the letter z is no database of any kind, so opening it has to
                       // fail.
                       const std::string folder =
                           PlainFolder(dir, "damaged", std::string(4096, 'z'));
                       // A backup lies ready beside the damaged file. Restoring it would change
                       // info.mdb and so show up in the snapshot.
                       WriteFile(platform::JoinPath(folder, "info.bk"), "backup");
                       return folder;
                   }},
        SourceCase{"WithAJetDatabase",
                   [](const std::string& dir, const std::string&) {
                       // The length has to be given because the text contains zero bytes; without
                       // it the string would end at the first one and be empty. The 20 bytes are 4
                       // leading ones, the 15 of the name and a closing zero, and 2028 more zeros
                       // fill the file up to 2048.
                       return PlainFolder(dir, "jet",
                                          std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) +
                                              std::string(2028, '\0'));
                   }},
        SourceCase{"WithADatabaseThatIsALink",
                   [](const std::string& dir, const std::string& source) {
                       // No database is written, which leaves the name info.mdb free for the link.
                       // The link leads to the source's working database, so the refusal comes
                       // from its being a link and not from its content.
                       const std::string folder = PlainFolder(dir, "linked", "");
                       EXPECT_EQ(::symlink(platform::JoinPath(source, "info.mdb").c_str(),
                                           platform::JoinPath(folder, "info.mdb").c_str()),
                                 0);
                       return folder;
                   }},
        SourceCase{"NamedByARelativePath",
                   [](const std::string&, const std::string&) { return std::string("source/"); }},
        SourceCase{"NamedThroughDotDot",
                   [](const std::string& dir, const std::string&) {
                       // The target exists by now, so this path does lead to the intact source,
                       // which holds doc.pdf both as a row and as a file. Only the way the path is
                       // written can make the paste refuse it.
                       return platform::JoinPath(dir, "target/../source/");
                   }},
        SourceCase{"NamedThroughDot",
                   [](const std::string& dir, const std::string&) {
                       return platform::JoinPath(dir, "./source/");
                   }}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

struct CopyFailureCase {
    const char* name;
    int error;  // of the second file's copy
    std::string message;
};

void PrintTo(const CopyFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyFailureTest : public PasteTest, public ::testing::WithParamInterface<CopyFailureCase> {
protected:
    // The copier stays set after the test body and refers to variables local to it, so it is taken
    // out here, also when an assertion has ended the test early.
    ~CopyFailureTest() override { SetFileCopier({}); }
};

// A copy that fails part-way removes the files of that document already
// copied into the target, registers nothing and stops the paste.
TEST_P(CopyFailureTest, ACopyThatFailsPartWayRemovesTheRecordsCopies) {
    const CopyFailureCase& c = GetParam();
    MakeTarget({}, {});
    int copies = 0;
    // S has two pages. The first copy is a real one and leaves S-1.jpg in the target, so there is
    // something to remove when the second reports the error.
    SetFileCopier([&](const std::string& from, const std::string& to) {
        return ++copies == 2 ? c.error : platform::CopyToNewFile(from, to);
    });

    EXPECT_EQ(Paste({Stack("S"), Item("next", "png")}), DocumentPaste::Result::Stopped);

    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    // Covers two rules at once: S-1.jpg has been removed again, and next.png was never copied
    // because the paste stopped.
    EXPECT_TRUE(Files(target).empty());
    EXPECT_TRUE(Rows(target, "SELECT ItemTitle FROM ItemMST").empty());
}

// A full disk and a used-up quota share the message about space; an error of another kind gets the
// general one.
INSTANTIATE_TEST_SUITE_P(
    Failures, CopyFailureTest,
    ::testing::Values(
        CopyFailureCase{"AFullDisk", ENOSPC, "空き容量が不足しています。\n処理を中断します。"},
        CopyFailureCase{"AFullQuota", EDQUOT, "空き容量が不足しています。\n処理を中断します。"},
        CopyFailureCase{"AnotherError", EIO,
                        "ファイルの複製中にエラーが発生しました。\n処理を中断します。"}),
    [](const ::testing::TestParamInfo<CopyFailureCase>& info) { return info.param.name; });

// The same through a real failure: a page file larger than the process may
// write.
TEST_F(PasteTest, APageTooLargeToWriteStopsThePasteWithoutLeftovers) {
    WriteFile(platform::JoinPath(source, "S-2.jpg"), std::string(8192, 'p'));
    // The source has just been changed on purpose, so the snapshot from SetUp is replaced;
    // otherwise TearDown would blame the paste.
    sourceBefore = Snapshot(source);
    // Comes before the limit below, since making the target writes a database too.
    MakeTarget({}, {});
    {
        // Confined to this block so that it covers the paste and nothing after it.
        const store_testing::FileSizeLimit limit;
        EXPECT_EQ(Paste({Stack("S")}), DocumentPaste::Result::Stopped);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "ファイルの複製中にエラーが発生しました。\n処理を中断します。"});
    EXPECT_TRUE(Files(target).empty());
}

TEST_F(PasteTest, ATargetWithoutADatabaseGetsOneFromTheTemplate) {
    ::mkdir(target.c_str(), 0700);

    // The target was made with a bare mkdir, so it has no info.mdb and was never opened as the
    // current folder. The row read below can exist only if the paste made the database first.
    EXPECT_EQ(Paste({Item("next", "png")}), DocumentPaste::Result::Done);

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows(target, "SELECT ItemTitle FROM ItemMST"), std::vector<std::string>{"next.png"});
}

TEST_F(PasteTest, AMissingTargetDoesNotStart) {
    // The fixture only composes the target's path, so without MakeTarget the folder does not
    // exist. NotStarted sets this apart from Stopped, which a paste returns once it is under way.
    EXPECT_EQ(Paste({Item("next", "png")}), DocumentPaste::Result::NotStarted);

    EXPECT_EQ(Messages(),
              std::vector<std::string>{"文書を貼り付けようとしましたが、貼り付け先のフォルダを発見"
                                       "できませんでした。\n処理を中断します。"});
    // Not even the pane is cleared, in contrast to a vanished source folder, after which it is
    // filled anew.
    EXPECT_TRUE(windows.log.empty());
}

}  // namespace
