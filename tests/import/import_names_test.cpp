/*
 * Runs the naming rules for imported files through tables of cases, from validation codes and
 * refusal messages to suffixes that make a name unique. Validation and message cases take the file
 * name limit as a number, so short limits are tested on any disk. For unique names, FakeFolder
 * stands behind FolderTitleLookup in place of a database, while the files that may clash are
 * really written to a temporary folder. Refusals are read from a recording prompter instead of a
 * window.
 */
#include "import/import_names.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "import/title_lookup.h"
#include "platform/utf8.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// A folder database's stacks and items, answering as the folder store does:
// stack titles byte for byte, item names ignoring ASCII case.
class FakeFolder {
public:
    std::set<std::string> stacks;
    std::set<std::string> items;  // "title.ext"
    // Counts the calls of FindItem, so that a test can show the rows were left unasked.
    int itemQuestions = 0;

    // The result 0 stands apart from the answer, which is in found. A missing title leaves stackNo
    // as the caller had it, whereas FindItem sets its number to 0.
    std::int32_t FindStack(std::string_view title, std::int32_t& found, std::int32_t& stackNo) {
        found = stacks.contains(std::string(title)) ? 1 : 0;
        if (found) stackNo = 7;
        return 0;
    }
    std::int32_t FindItem(std::string_view title, std::string_view extension, std::int32_t& found,
                          std::int32_t& itemNo) {
        ++itemQuestions;
        const std::string name = std::string(title) + "." + std::string(extension);
        found = 0;
        for (const std::string& item : items)
            if (platform::EqualsIgnoreAsciiCase(item, name)) found = 1;
        itemNo = found ? 9 : 0;
        return 0;
    }
};

TEST(ImportNamesTest, TitleAndExtensionChecks) {
    struct Case {
        const char* name;
        std::string title;
        std::string extension;
        // The longest file name in bytes, which must hold title, point, extension and the ".txt"
        // of the text file beside it.
        std::size_t nameLimit;
        // 0 accepts. A positive result is the position, counted from 1, of the first bad byte:
        // plain for the title, plus 1000 for the extension, so "ti*" gives 1003. Negative results
        // are length errors, and they come before bad bytes.
        int result;
    };
    const std::string max(200, 'a');
    // With a limit of 143, a title of 135 bytes just fits: 135 + 4 for ".tif" + 4 for ".txt" =
    // 143. One byte more gives -5. Where several rules are broken, the order of the checks
    // decides: 201 bytes give -2 even with an empty extension or a short limit.
    const Case cases[] = {
        {"200-byte title, 8-byte extension", max, "abcdefgh", 255, 0},
        {"201-byte title", max + "a", "", 255, -2},
        {"201-byte title, good extension", max + "a", "tif", 255, -2},
        {"empty title and extension", "", "", 255, -1},
        {"empty extension", "a", "", 255, -3},
        {"9-byte extension", "a", "abcdefghi", 255, -4},
        {"forbidden at the first byte of the title", "#a", "tif", 255, 1},
        {"forbidden at the third byte of the extension", "a", "ti*", 255, 1003},
        {"forbidden in both: the title's counts", "ab:c", "t|f", 255, 3},
        {"each forbidden character", "a\"\\/:<>'*?][#|", "tif", 255, 2},
        {"a character whose Shift-JIS trail byte is a backslash", "ソフト表", "tif", 255, 0},
        {"200 bytes of kanji",
         std::string(66, 'x') +
             [] {
                 std::string s;
                 // Lengths count in bytes, not characters: 66 + 44 kanji of 3 bytes + 2 = 200,
                 // exactly the longest title.
                 for (int i = 0; i < 44; ++i)
                     s += "漢";
                 return s;
             }() +
             "xx",
         "pdf", 255, 0},
        {"not UTF-8 in the title", "ab\xFF", "tif", 255, 3},
        {"not UTF-8 in the extension", "ab", "t\xC3", 255, 1002},
        {"name and text file fit a short name limit", std::string(135, 'a'), "tif", 143, 0},
        {"the text file's name would pass the name limit", std::string(136, 'a'), "tif", 143, -5},
        {"-5 comes before forbidden characters", std::string(136, '#'), "tif", 143, -5},
        {"the length checks come before -5", std::string(201, 'a'), "tif", 143, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateTitleAndExt(c.title, c.extension, c.nameLimit), c.result) << c.name;
}

TEST(ImportNamesTest, TitleChecks) {
    struct Case {
        const char* name;
        std::string title;
        int result;
    };
    const Case cases[] = {
        {"empty", "", -1},
        {"200 bytes", std::string(200, 'a'), 0},
        {"201 bytes", std::string(201, 'a'), -2},
        {"forbidden after a kanji", "報告[1]", 7},
        {"a point is allowed", "a.b", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateTitle(c.title), c.result) << c.name;
}

TEST(ImportNamesTest, AFolderTakesNamesOfItsFileSystemsLength) {
    TempDir dir;
    const std::size_t limit = FileNameLimit(dir.path());
    // The limit depends on the disk the tests run on, so only a range can be checked. A folder
    // that does not exist gets the upper bound, kFileNameLimit.
    EXPECT_GE(limit, 143u);
    EXPECT_LE(limit, kFileNameLimit);
    EXPECT_EQ(FileNameLimit(dir / "missing"), kFileNameLimit);
}

TEST(ImportNamesTest, RefusedImportNamesAreExplained) {
    struct Case {
        const char* name;
        std::string fileName;
        // With more than one page the title must leave room for the page suffix, which takes 10
        // bytes in UTF-8 for page 3: 190 + 10 = 200 passes, 191 + 10 = 201 does not.
        int pages;
        std::size_t nameLimit;
        std::string message;  // empty: accepted
    };
    const std::string refused = "このファイルはインポートできません。";
    // A title over 200 bytes and a name over the folder's limit share one message. Names that
    // cannot be split into title and extension, or are not UTF-8, are repeated on the last line of
    // theirs.
    const Case cases[] = {
        {"one page", std::string(200, 'a') + ".tif", 1, 255, ""},
        {"three pages add \"の3頁目\" to the title", std::string(191, 'a') + ".tif", 3, 255,
         "ファイル名が長すぎます。\n" + refused},
        {"three pages that fit", std::string(190, 'a') + ".tif", 3, 255, ""},
        {"forbidden character", "a#b.tif", 1, 255,
         "文書名に  '*?][#|\"\\/:<>  は使えません。\n" + refused},
        {"extension too long", "a.abcdefghi", 1, 255, "拡張子が長すぎます。\n" + refused},
        {"no extension", "abc", 1, 255, "不正なファイル名です。\n" + refused + "\nabc"},
        {"empty title", ".tif", 1, 255, "不正なファイル名です。\n" + refused + "\n.tif"},
        {"not UTF-8", "a\xFF.tif", 1, 255, "不正なファイル名です。\n" + refused + "\na\xFF.tif"},
        {"too long for the folder's file system", std::string(136, 'a') + ".tif", 1, 143,
         "ファイル名が長すぎます。\n" + refused},
    };
    for (const Case& c : cases) {
        // A new scope for each case starts with an empty list, so a prompt of an earlier case
        // cannot be counted here.
        testing_support::RecordingPrompterScope scope;
        const auto& shown = scope.prompter.shown;
        // True means refused, the reverse of what the name may suggest.
        EXPECT_EQ(CheckImportName(c.fileName, c.pages, c.nameLimit), !c.message.empty()) << c.name;
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty()) << c.name;
            continue;
        }
        // ASSERT leaves the test here when nothing was shown, before shown[0] would read past the
        // end.
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].message.text, c.message) << c.name;
        EXPECT_EQ(shown[0].message.icon, platform::PromptIcon::Warning) << c.name;
        EXPECT_TRUE(shown[0].message.raiseMainWindow) << c.name;
    }
}

TEST(ImportNamesTest, PageAndUniqueSuffixes) {
    EXPECT_EQ(PageSuffix(3), "の3頁目");
    EXPECT_EQ(UniqueSuffix(12), "その12");
}

TEST(ImportNamesTest, UniqueTitlesAmongTheStacks) {
    FakeFolder folder;
    folder.stacks = {"報告", "報告その2", "Memo"};
    folder.items = {"議事録.pdf"};
    FolderTitleLookup lookup(folder);
    // The plain title and the one with suffix 2 are both stacks already, so the count goes on to
    // 3. The extension plays no part in the comparison and is put back at the end.
    EXPECT_EQ(MakeUniqueTitle(lookup, "報告.tif"), "報告その3.tif");
    EXPECT_EQ(MakeUniqueTitle(lookup, "議事録.pdf"), "議事録.pdf");  // items do not count
    EXPECT_EQ(MakeUniqueTitle(lookup, "memo.tif"), "memo.tif");      // stacks match byte for byte
    EXPECT_EQ(MakeUniqueTitle(lookup, "a.b.tif"), "a.b.tif");
}

TEST(ImportNamesTest, UniqueItemNamesAgainstFilesAndRows) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::set<std::string> rows;
        bool withDatabase;
        // Goes in as the number of the suffix tried first and comes back as the number of the one
        // that was free.
        int startCounter;
        // Tried as it stands before any counting; empty means the bare name comes first.
        std::string startSuffix;
        std::string expected;
        int counter;
    };
    // A candidate is free only if neither "name.jpg" nor "name.jpg.txt" is a file or a row,
    // whatever the case of its letters. In the last case "scan" is a file, number 2 a row and
    // number 3 a file, so 4 is the first free number.
    const Case cases[] = {
        {"nothing clashes: no suffix", {}, {}, true, 1, "", "scan", 1},
        {"the page file exists", {"scan.jpg"}, {}, true, 1, "", "scanその2", 2},
        {"only its text file exists", {"scan.jpg.TXT"}, {}, true, 1, "", "scanその2", 2},
        {"files differ from the name only in case",
         {"SCAN.JPG", "Scanその2.jpg.txt"},
         {},
         true,
         1,
         "",
         "scanその3",
         3},
        {"a row carries the name", {}, {"Scan.JPG"}, true, 1, "", "scanその2", 2},
        {"a row is the name's text file", {}, {"scan.jpg.txt"}, true, 1, "", "scanその2", 2},
        {"rows are not asked without a database", {}, {"scan.jpg"}, false, 1, "", "scan", 1},
        {"a given suffix is tried first", {"scanその2.jpg"}, {}, true, 2, "その2", "scanその3", 3},
        {"files and rows together",
         {"scan.jpg", "scanその3.jpg"},
         {"scanその2.jpg"},
         true,
         1,
         "",
         "scanその4",
         4},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const std::string& file : c.files)
            WriteFile(dir / file, "x");
        FakeFolder folder;
        folder.items = c.rows;
        FolderTitleLookup lookup(folder);
        int counter = c.startCounter;
        // A null lookup limits the search to the files in the folder. The result carries the
        // suffix but not the extension.
        EXPECT_EQ(MakeUniqueItemName(c.withDatabase ? &lookup : nullptr, counter, dir.path(),
                                     "scan", c.startSuffix, "jpg"),
                  c.expected)
            << c.name;
        EXPECT_EQ(counter, c.counter) << c.name;
        if (!c.withDatabase) {
            EXPECT_EQ(folder.itemQuestions, 0) << c.name;
        }
    }
}

}  // namespace
