// Copying or moving a document to another folder, the document's steps: the
// checks before anything is copied (each refusal with the name the caller's
// message names), the file copy that never overwrites and undoes itself
// when a file fails, and the removal of the copies or of the sources.
#include <sys/stat.h>

#include "tests/app/copies_fixture.h"

namespace {

using testing_support::ItemRow;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Holds an open source folder with a stack "S" of two pages and three single items. Only "doc" has
// an attached text, set through TextExt, so it is the item that stands for two files. The two long
// titles differ by one byte and serve the path length check.
class TransferTest : public testing_support::CopiesTest {
protected:
    TransferTest() {
        source = Folder(
            "source",
            store_testing::Join({store_testing::StackStatements(1, "S", 1, {1, 2}),
                                 {ItemRow(3, "doc", "pdf", 0), ItemRow(4, "abcdefghij", "pdf", 0),
                                  ItemRow(5, "abcdefghijk", "pdf", 0),
                                  "UPDATE ItemMST SET TextExt = 'TXT' WHERE ItemNo = 3"}}),
            {"S-1.jpg", "S-2.jpg", "doc.pdf", "doc.pdf.TXT", "abcdefghij.pdf", "abcdefghijk.pdf"});
        Open(source);
    }

    // An open database on a new document folder.
    CFolderDB& Destination(const std::string& path, const std::vector<std::string>& statements,
                           const std::vector<std::string>& files) {
        testing_support::MakeDocumentFolder(path, statements);
        // The file's name is also its content, so a test can tell by reading a file which one it
        // came from.
        for (const std::string& file : files)
            WriteFile(platform::JoinPath(path, file), file);
        destination = path;
        // An EXPECT and not an ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_EQ(destinationDb.OpenFolder(path, 0), 0);
        return destinationDb;
    }

    std::string source;
    // Empty until Destination() has run, so a test must call that before it passes this path on.
    std::string destination;
    CFolderDB destinationDb;
};

// One state of the two folders and the answer expected for it. The rows and files are put into the
// destination beforehand, and the missing sources are deleted from the source folder while their
// records stay.
struct CheckCase {
    const char* name;
    const char* document;
    std::vector<std::string> destinationRows;
    std::vector<std::string> destinationFiles;
    std::vector<std::string> missingSources;
    bool longDestination;  // a destination path of 240 bytes
    // 0 lets the copy go ahead, 1 is a stack title already there, 2 an item name already there, 3
    // a missing source file, 4 a file in the way at the destination and 5 a path that is too long.
    std::int32_t code;
    const char* handedBack;
};

// GoogleTest finds this by its name and prints the case's text in place of the bytes of the
// struct.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyCheckTest : public TransferTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CopyCheckTest, ChecksBeforeACopyCopyNothing) {
    const CheckCase& c = GetParam();
    // The source folder was opened in the constructor, so its records still name the files deleted
    // here.
    for (const std::string& file : c.missingSources)
        ASSERT_EQ(DeleteFileForce(platform::JoinPath(source, file)), 0);
    std::string path = dir / "dest";
    // Fills the path up to 240 bytes. If the first part has 30, a slash and 209 letters are added:
    // 30 + 1 + 209 = 240. The first part therefore has to be well below 240 bytes.
    if (c.longDestination) path += "/" + std::string(240 - path.size() - 1, 'd');
    if (c.longDestination) ::mkdir((dir / "dest").c_str(), 0700);
    // Only the long cases are really checked here. For the others both sides are 240.
    ASSERT_EQ(c.longDestination ? path.size() : 240, 240u);
    CFolderDB& db = Destination(path, c.destinationRows, c.destinationFiles);
    // Taken after the destination is set up, so that the comparison below shows even an answer of
    // 0 to have copied nothing.
    const std::vector<std::string> before = Files(path);

    // Starts with a wrong value to show that the call overwrites it, with an empty name when
    // nothing stands in the way.
    std::string name = "stale";
    EXPECT_EQ(document.CopyObjectToFolder(IndexOf(c.document), db, name, source, path), c.code);

    EXPECT_EQ(name, c.handedBack);
    EXPECT_EQ(Files(path), before);
    EXPECT_TRUE(Messages().empty());
}

// The length cases turn on the whole path: 240 bytes, a slash, the title, a dot and the extension.
// "abcdefghij.pdf" gives 240 + 1 + 10 + 1 + 3 = 255 and fits, while one letter more gives 256 and
// is refused. The row "s-2" with "JPG" shows that item names are compared without regard to case,
// and the name handed back is the source's own spelling.
INSTANTIATE_TEST_SUITE_P(
    Codes, CopyCheckTest,
    ::testing::Values(
        CheckCase{"a stack that may go", "S", {}, {}, {}, false, 0, ""},
        CheckCase{"an item with its text that may go", "doc.pdf", {}, {}, {}, false, 0, ""},
        CheckCase{"a stack of the title is there",
                  "S",
                  {"INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(1, 'S', 1)",
                   ItemRow(1, "x", "jpg", 0), "UPDATE ItemMST SET StackNo = 1, PageNo = 1"},
                  {},
                  {},
                  false,
                  1,
                  "S"},
        CheckCase{"an item named like a page, in other case",
                  "S",
                  {ItemRow(1, "s-2", "JPG", 0)},
                  {},
                  {},
                  false,
                  2,
                  "S-2.jpg"},
        CheckCase{"an item named like the item",
                  "doc.pdf",
                  {ItemRow(1, "doc", "pdf", 0)},
                  {},
                  {},
                  false,
                  2,
                  "doc.pdf"},
        CheckCase{"a page file is missing", "S", {}, {}, {"S-2.jpg"}, false, 3, "S-2.jpg"},
        CheckCase{"the attached text is missing",
                  "doc.pdf",
                  {},
                  {},
                  {"doc.pdf.TXT"},
                  false,
                  3,
                  "doc.pdf.TXT"},
        CheckCase{
            "a file of the page's name is there", "S", {}, {"S-1.jpg"}, {}, false, 4, "S-1.jpg"},
        CheckCase{"a file of the text's name is there",
                  "doc.pdf",
                  {},
                  {"doc.pdf.TXT"},
                  {},
                  false,
                  4,
                  "doc.pdf.TXT"},
        CheckCase{"title and extension of 13 bytes fit a 240-byte destination",
                  "abcdefghij.pdf",
                  {},
                  {},
                  {},
                  true,
                  0,
                  ""},
        CheckCase{"title and extension of 14 bytes do not",
                  "abcdefghijk.pdf",
                  {},
                  {},
                  {},
                  true,
                  5,
                  "abcdefghijk.pdf"}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "a stack
        // that may go" becomes "a_stack_that_may_go". Two case names must not become equal this
        // way.
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

TEST_F(TransferTest, ADocumentWhoseRecordIsGoneIsRefusedAndTold) {
    CFolderDB& db = Destination(dir / "dest", {}, {});
    // The index is looked up while the record still exists. The call below then gets an index
    // whose record is gone.
    const int index = IndexOf("doc.pdf");
    UnstackResult result;
    ASSERT_EQ(document.FolderDb().UnregisterItem(3, result), 0);

    std::string name;
    EXPECT_EQ(document.CopyObjectToFolder(index, db, name, source, destination), -1);
    EXPECT_EQ(name, "");
    // This failure is reported by the document itself, whereas the refusals with a code leave the
    // message to the caller.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(TransferTest, MovingCopiesEveryFileAndKeepsTheSources) {
    Destination(dir / "dest", {}, {});
    const std::vector<std::string> sourceFiles = Files(source);

    // Despite its name the call only copies files and returns the lists of copies and sources.
    // Deleting the sources is a separate step, so they are all still there at the end.
    const auto stack = document.MoveObjectToFolder(IndexOf("S"), source, destination);
    const auto item = document.MoveObjectToFolder(IndexOf("doc.pdf"), source, destination);

    ASSERT_TRUE(stack && item);
    EXPECT_EQ(stack->copies,
              (std::vector<std::string>{destination + "/S-1.jpg", destination + "/S-2.jpg"}));
    EXPECT_EQ(item->sources,
              (std::vector<std::string>{source + "/doc.pdf", source + "/doc.pdf.TXT"}));
    EXPECT_EQ(Files(destination),
              (std::vector<std::string>{"S-1.jpg", "S-2.jpg", "doc.pdf", "doc.pdf.TXT"}));
    EXPECT_EQ(ReadFile(destination + "/doc.pdf.TXT"), "doc.pdf.TXT");
    EXPECT_EQ(Files(source), sourceFiles);
}

struct FailedCopyCase {
    const char* name;
    std::vector<std::string> destinationFiles;
    std::vector<std::string> missingSources;
};

void PrintTo(const FailedCopyCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedMoveCopyTest : public TransferTest,
                           public ::testing::WithParamInterface<FailedCopyCase> {};

// The stack's second page fails in both cases, after the first could be copied, so S-1.jpg has to
// be taken back. An S-2.jpg that stood in the destination before is not one of the copies and must
// survive the undoing.
TEST_P(FailedMoveCopyTest, AMoveWhoseCopyFailsLeavesNothingInTheDestinationAndKeepsTheSource) {
    const FailedCopyCase& c = GetParam();
    Destination(dir / "dest", {}, c.destinationFiles);
    for (const std::string& file : c.missingSources)
        ASSERT_EQ(DeleteFileForce(platform::JoinPath(source, file)), 0);
    const std::vector<std::string> sourceFiles = Files(source);
    const std::vector<std::string> destinationFiles = Files(destination);

    EXPECT_FALSE(document.MoveObjectToFolder(IndexOf("S"), source, destination));

    EXPECT_EQ(Files(destination), destinationFiles);
    EXPECT_EQ(Files(source), sourceFiles);
    ASSERT_EQ(Messages().size(), 1u);
    // The message names the destination's path even when it is the source that is missing. Only
    // its beginning is compared, so text may follow.
    EXPECT_TRUE(Messages()[0].starts_with("ファイルをコピーできませんでした。\n" + destination +
                                          "/S-2.jpg"))
        << Messages()[0];
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedMoveCopyTest,
                         ::testing::Values(FailedCopyCase{"TheSecondNameIsTaken", {"S-2.jpg"}, {}},
                                           FailedCopyCase{
                                               "TheSecondSourceIsGone", {}, {"S-2.jpg"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, RemovingTheSourcesOfAMoveTakesReadOnlyFilesAndNamesTheOnesThatStay) {
    Destination(dir / "dest", {}, {});
    const auto files = document.MoveObjectToFolder(IndexOf("S"), source, destination);
    ASSERT_TRUE(files);
    ASSERT_EQ(::chmod((source + "/S-1.jpg").c_str(), 0444), 0);
    // A folder with something in it replaces the second page. Neither a file removal nor the
    // removal of an empty folder can take it away, so this source is sure to stay.
    ASSERT_EQ(DeleteFileForce(source + "/S-2.jpg"), 0);
    ::mkdir((source + "/S-2.jpg").c_str(), 0700);
    WriteFile(source + "/S-2.jpg/inside", "x");

    EXPECT_FALSE(document.RemoveTransferredSources(*files));

    // The read-only page is gone although the other one failed. The copies also stay, so the pages
    // are not lost.
    EXPECT_EQ(platform::KindOf(source + "/S-1.jpg"), platform::EntryKind::Missing);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"次のファイルを削除できませんでした。\n" +
                                                    source + "/S-2.jpg"}));
    EXPECT_EQ(Files(destination), (std::vector<std::string>{"S-1.jpg", "S-2.jpg"}));
}

TEST_F(TransferTest, RemovingTheCopiesOfATransferWhoseRecordsFailedLeavesTheSourcesWhole) {
    Destination(dir / "dest", {}, {});
    const std::vector<std::string> sourceFiles = Files(source);
    const auto files = document.MoveObjectToFolder(IndexOf("doc.pdf"), source, destination);
    ASSERT_TRUE(files);

    // The way back when the files were copied but the records could not be written. It takes away
    // the item and its attached text and says nothing to the user.
    document.RemoveTransferredCopies(*files);

    EXPECT_TRUE(Files(destination).empty());
    EXPECT_EQ(Files(source), sourceFiles);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
