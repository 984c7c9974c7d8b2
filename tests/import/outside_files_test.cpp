// Reading what other programs hand over: request arguments, the earlier
// product's migration list (Windows Japanese text) and data folders with
// their grouping into documents, the handwriting product's descriptions
// with hostile values refused, and titles cleaned for the folder store.
#include <gtest/gtest.h>
#include <unistd.h>

#include "import/outside/clean_title.h"
#include "import/outside/fb2_data.h"
#include "import/outside/import_description.h"
#include "import/outside/request_text.h"
#include "import/outside/target_folders.h"
#include "platform/paths.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The switch is matched without regard to case, so "/import desc.ini" answers to "/Import". It has
// to match with its slash, which is why "/FB2.Import" is not taken for "/Import". Quotes keep
// blanks inside the argument; without them "desc.ini rest" ends at the blank. A missing argument,
// an unclosed quote and empty quotes all give no value instead of an empty string.
TEST(RequestArgumentTest, TheArgumentIsQuotedTextOrTextUpToABlank) {
    struct Case {
        const char* request;
        std::optional<std::string> argument;
    };
    const Case cases[] = {
        {R"(/Import "a b.ini")", "a b.ini"},
        {R"(/Import "a b.ini" rest)", "a b.ini"},
        {"/Import desc.ini rest", "desc.ini"},
        {R"(/FB2.Import "/home/u/list file.txt")", std::nullopt},  // another switch
        {"/import desc.ini", "desc.ini"},
        {"/Import", std::nullopt},
        {"/Import ", std::nullopt},
        {R"(/Import "open)", std::nullopt},
        {R"(/Import "")", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RequestArgument(c.request, "/Import"), c.argument) << c.request;
    }
    // A slash and a blank inside the quotes belong to the argument and neither ends it nor starts
    // a new switch.
    EXPECT_EQ(RequestArgument(R"(/FB2.Import "/l i/st")", "/FB2.Import"), "/l i/st");
}

TEST(MigrationListTest, FoldersAreReadInKeyOrderFromWindowsJapaneseText) {
    const TempDir dir;
    const std::string list = dir / "list.txt";
    // "/データ" in CP932 in the middle key, and a piece of each key.
    WriteFile(list,
              "[OCRFB]\r\nSubFolders=/c;/d\r\nFolderList=/\x83\x66\x81\x5B\x83\x5E;;/b\r\n"
              "RegFolder=/a\r\n");
    // RegFolder comes first, then FolderList, then SubFolders, although SubFolders is the first
    // line of the file. The empty piece between the two semicolons of FolderList gives no entry.
    EXPECT_EQ(ReadMigrationList(list),
              (std::vector<std::string>{"/a", "/データ", "/b", "/c", "/d"}));
}

TEST(MigrationListTest, AFileWithoutSectionsOrWithHostilePiecesGivesOnlyUsableFolders) {
    const TempDir dir;
    // The key is well formed but stands under no section, so its folder is not found. A missing
    // file gives the same empty list and no error.
    WriteFile(dir / "empty.txt", "RegFolder=/a\n");
    EXPECT_TRUE(ReadMigrationList(dir / "empty.txt").empty());
    EXPECT_TRUE(ReadMigrationList(dir / "missing.txt").empty());

    // Pieces are judged one by one, so "/ok" survives between refused neighbours: a relative path,
    // paths with "..", and one with a tab. The 70000 bytes of FolderList give no folder either,
    // and do not keep the SubFolders line after them from being read.
    WriteFile(dir / "hostile.txt",
              "[OCRFB]\nRegFolder=relative/path;/a/../../etc;/ok;/tab\there;/x/..\n"
              "FolderList=" +
                  std::string(70000, 'a') + "\nSubFolders=/y/./z\n");
    // A "." component is accepted and the path is handed on as written, not shortened to "/y/z".
    EXPECT_EQ(ReadMigrationList(dir / "hostile.txt"), (std::vector<std::string>{"/ok", "/y/./z"}));
}

TEST(Fb2DataTest, ADataFolderHoldsBothMarkerFiles) {
    const TempDir dir;
    // The marker files are empty here: their presence counts, not their content, and one without
    // the other is not enough.
    WriteFile(dir / "a/info.idd", "");
    EXPECT_FALSE(IsFb2DataFolder(dir / "a"));
    WriteFile(dir / "a/info.sig", "");
    EXPECT_TRUE(IsFb2DataFolder(dir / "a"));
}

// Flattens grouped documents into one line, so that a failed comparison shows the whole grouping.
// An image A01.TXT.WRD with the text A01.TXT reads "A: A01.BMP<A01.TXT.WRD+A01.TXT;", and the "+"
// part is left out when the page has no text. The files, titles and texts of a batch are parallel
// lists: index i means the same page in each of them.
std::string Describe(const std::vector<ImportBatch>& documents) {
    std::string text;
    for (const ImportBatch& document : documents) {
        if (!text.empty()) text += " ";
        text += document.stackTitle + ":";
        for (std::size_t i = 0; i < document.files.size(); ++i) {
            text += " " + document.titles[i] + "<" + document.files[i];
            if (!document.texts[i].empty()) text += "+" + document.texts[i];
        }
        text += ";";
    }
    return text;
}

// The base is the stem without its trailing digits: A01 gives A, while A2X1 gives A2X because
// digits inside the stem stay. A .TXT.WRD file is the page's image, titled stem plus .BMP, and a
// .TXT of the same stem becomes its attached text. A .TXT with no such image is a page of its own.
TEST(Fb2DataTest, PageFilesAreGroupedIntoDocumentsByTheirBase) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        const char* documents;
    };
    // Pages are sorted first and each is then compared with the document before it. With A1, A2X1
    // and A3 the base A is interrupted by A2X, so A3 opens a second document A instead of joining
    // the first. Names such as info.idd and notes.doc produce no page.
    const Case cases[] = {
        {"image with its text, a lone image, a lone text",
         {"B1.TXT", "A02.TXT.WRD", "A01.TXT", "info.idd", "A01.TXT.WRD", "notes.doc"},
         "A: A01.BMP<A01.TXT.WRD+A01.TXT A02.BMP<A02.TXT.WRD; B: B1.TXT<B1.TXT;"},
        {"names sort as text, so page 10 comes before page 2",
         {"A2.TXT.WRD", "A10.TXT.WRD", "A1.TXT.WRD"},
         "A: A1.BMP<A1.TXT.WRD A10.BMP<A10.TXT.WRD A2.BMP<A2.TXT.WRD;"},
        {"a stem of digits alone has no base",
         {"0001.txt.wrd"},
         "NonTitle: 0001.BMP<0001.txt.wrd;"},
        {"case of the names ignored, the stem upper-cased",
         {"ab1.txt", "AB1.Txt.Wrd"},
         "AB: AB1.BMP<AB1.Txt.Wrd+ab1.txt;"},
        {"a base that comes back forms a new document",
         {"A1.TXT", "A3.TXT", "A2X1.TXT"},
         "A: A1.TXT<A1.TXT; A2X: A2X1.TXT<A2X1.TXT; A: A3.TXT<A3.TXT;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(GroupFb2Pages(c.names)), c.documents) << c.what;
    }
}

// The listing does not ask for the marker files: this folder has none and is still grouped.
TEST(Fb2DataTest, TheFolderListingLeavesOutLinksAndSubFolders) {
    const TempDir dir;
    WriteFile(dir / "data/A1.TXT", "text");
    WriteFile(dir / "data/sub/A2.TXT", "text");
    WriteFile(dir / "outside.TXT", "secret");
    // The link has a page's name but leads to a file outside the data folder, so following it
    // would bring in a text that is not part of the data.
    ASSERT_EQ(::symlink((dir / "outside.TXT").c_str(), (dir / "data/A3.TXT").c_str()), 0);
    const auto documents = ListFb2Documents(dir / "data");
    ASSERT_TRUE(documents);
    EXPECT_EQ(Describe(*documents), "A: A1.TXT<A1.TXT;");
    // A folder that cannot be listed gives no value, which callers can tell from a folder without
    // pages.
    EXPECT_FALSE(ListFb2Documents(dir / "nowhere"));
}

TEST(CleanTitleTest, ForbiddenCharactersAreReplacedAndTheUserToldOncePerRun) {
    testing_support::RecordingPrompterScope prompts;
    // The flag goes in and comes back: true means the user is still to be told. The first title
    // that has to change shows the message and sets it to false, so the later titles of the run
    // are changed silently.
    bool notice = true;
    std::string title = "A[1]#";
    CleanTitle(title, notice);
    EXPECT_EQ(title, "A(1)");
    std::string second = "it's";
    CleanTitle(second, notice);
    EXPECT_EQ(second, "its");
    // Brackets turn into parentheses, while '#' and the apostrophe are dropped. Here nothing
    // remains after that, and the fallback title takes the place of an empty one.
    std::string empty = "#'";
    CleanTitle(empty, notice);
    EXPECT_EQ(empty, "NonTitle");
    EXPECT_EQ(
        prompts.prompter.texts(),
        (std::vector<std::string>{
            "ファイル名にモルテナでは扱えない文字が使われています。\nファイル名を変更します。"}));
    EXPECT_FALSE(notice);
}

TEST(CleanTitleTest, AStackTitleFromOutsideIsFittedToTheTitleRule) {
    testing_support::RecordingPrompterScope prompts;
    bool notice = false;
    EXPECT_EQ(CleanStackTitle("会議[3]", notice), "会議(3)");
    // The limit is 200 bytes, not characters. In the next case 199 bytes and a three-byte
    // character make 202; a cut at 200 would split the character, so it is dropped whole and 199
    // bytes remain.
    EXPECT_EQ(CleanStackTitle(std::string(250, 'x'), notice), std::string(200, 'x'));
    EXPECT_EQ(CleanStackTitle(std::string(199, 'x') + "あ", notice), std::string(199, 'x'));
    // A slash or a colon discards the whole title in favour of the fallback, unlike the brackets
    // above, which are replaced one by one.
    EXPECT_EQ(CleanStackTitle("a/b", notice), "NonTitle");
    EXPECT_EQ(CleanStackTitle("a:b", notice), "NonTitle");
    EXPECT_EQ(CleanStackTitle("", notice), "NonTitle");
}

TEST(ImportDescriptionTest, DocumentsArePagesWithTheirAttachedTexts) {
    const TempDir dir;
    const std::string description = dir / "desc.ini";
    // The stack title in CP932 ("メモ").
    WriteFile(description,
              "[Command]\nImportObjCount=2\nImportItemTotal=3\n"
              "[ImportObj1]\nItemCount=2\nStackTitle=\x83\x81\x83\x82\n"
              "ItemTitle1=p#1\nItemExt1=bmp\nItemAttachedExt1=TXT\n"
              "ItemTitle2=p2\nItemExt2=tif\nItemAttachedExt2=\n"
              "[ImportObj2]\nItemCount=0\n");
    const auto counts = ReadDescriptionCounts(description);
    ASSERT_TRUE(counts);
    // The two totals come from different keys of [Command]: documents from ImportObjCount, pages
    // from ImportItemTotal.
    EXPECT_EQ(counts->documents, 2);
    EXPECT_EQ(counts->pages, 3);
    const auto first = ReadDescribedDocument(description, 1);
    ASSERT_TRUE(first);
    // A page's file is its title, a dot and its extension; its text is that whole name with the
    // attached extension added, as in p#1.bmp.TXT. The '#' is still there because reading a
    // description does not clean titles, which have to match the files on disk. An empty attached
    // extension means no text.
    EXPECT_EQ(Describe({*first}), "メモ: p#1.bmp<p#1.bmp+p#1.bmp.TXT p2.tif<p2.tif;");
    const auto second = ReadDescribedDocument(description, 2);
    ASSERT_TRUE(second);
    // A count of zero is a valid document without pages, not a refusal.
    EXPECT_TRUE(second->files.empty());
}

TEST(ImportDescriptionTest, HostileValuesAreRefusedBeforeTheyNameAFile) {
    const TempDir dir;
    struct Case {
        const char* what;
        std::string document;
    };
    // A valid start for one page, so that a case built on it differs from an acceptable document
    // just by the value it names.
    const std::string page = "ItemCount=1\nStackTitle=s\n";
    const Case cases[] = {
        {"title climbing out", page + "ItemTitle1=../../etc/passwd\nItemExt1=x\n"},
        {"title with a slash", page + "ItemTitle1=a/b\nItemExt1=bmp\n"},
        {"extension too long", page + "ItemTitle1=a\nItemExt1=abcdefghi\n"},
        {"extension with a slash", page + "ItemTitle1=a\nItemExt1=b/c\n"},
        {"empty extension", page + "ItemTitle1=a\nItemExt1=\n"},
        {"attached extension climbing out",
         page + "ItemTitle1=a\nItemExt1=b\nItemAttachedExt1=/x\n"},
        {"attached extension too long",
         page + "ItemTitle1=a\nItemExt1=b\nItemAttachedExt1=TXTTXTTXT\n"},
        {"value of 260 bytes", page + "ItemTitle1=" + std::string(260, 'a') + "\nItemExt1=b\n"},
        {"page count huge", "ItemCount=99999999999\nItemTitle1=a\nItemExt1=b\n"},
        {"page count above the most", "ItemCount=10001\nItemTitle1=a\nItemExt1=b\n"},
        {"page count negative", "ItemCount=-1\n"},
        {"page missing", "ItemCount=2\nItemTitle1=a\nItemExt1=b\n"},
        {"text that is neither UTF-8 nor CP932", page + "ItemTitle1=\xFF\xFF\nItemExt1=b\n"},
    };
    for (const Case& c : cases) {
        // One bad value refuses the whole document, not just its page. The same file is written
        // anew for each case.
        const std::string description = dir / "desc.ini";
        WriteFile(description, "[Command]\nImportObjCount=1\n[ImportObj1]\n" + c.document);
        EXPECT_FALSE(ReadDescribedDocument(description, 1)) << c.what;
    }
    // 4294967297 is 2^32 + 1 and would pass as 1 if it were cut to 32 bits. 10001 is one of the
    // values refused as a page count too.
    for (const char* count : {"-5", "4294967297", "10001"}) {
        WriteFile(dir / "counts.ini", std::string("[Command]\nImportObjCount=") + count + "\n");
        EXPECT_FALSE(ReadDescriptionCounts(dir / "counts.ini")) << count;
    }
    // Digits are read up to the first other character, so "3x" counts as 3, and an empty page
    // total does not refuse the description.
    WriteFile(dir / "garbage.ini", "[Command]\nImportObjCount=3x\nImportItemTotal=\n");
    EXPECT_EQ(ReadDescriptionCounts(dir / "garbage.ini")->documents, 3);
}

TEST(TargetFolderTest, ATakenNameGetsTheFirstFreeNumber) {
    const TempDir dir;
    testing_support::RecordingPrompterScope prompts;
    // The path is passed by reference and comes back as the folder really made, so callers have to
    // go on with the changed value: the second request for 移行 returns 移行2.
    std::string path = dir / "移行";
    EXPECT_EQ(MakeTargetFolder(path), kTargetMade);
    EXPECT_EQ(path, dir / "移行");
    std::string again = dir / "移行";
    EXPECT_EQ(MakeTargetFolder(again), kTargetMade);
    EXPECT_EQ(again, dir / "移行2");
    // The parent folder is missing, so another number would not help: the path comes back
    // unchanged and the user is told once.
    std::string nowhere = dir / "missing/移行";
    EXPECT_EQ(MakeTargetFolder(nowhere), kTargetNotMade);
    EXPECT_EQ(nowhere, dir / "missing/移行");
    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{"フォルダの作成に失敗しました。(2)"}));
}

TEST(TargetFolderTest, LeavingATargetBacksUpItsDatabaseAndRemembersTheFirst) {
    const TempDir dir;
    TargetRun run;
    // An empty path stands for no target yet, and must not be remembered as the first one.
    BackupTargetFolder(run, "");
    EXPECT_TRUE(run.firstTarget.empty());
    WriteFile(dir / "t1/info.mdb", "database");
    WriteFile(dir / "t1/info.bk", "old");
    BackupTargetFolder(run, dir / "t1");
    // t2 has no database, so no backup appears there, and since t1 is already remembered
    // firstTarget stays as it is. In t1 the older info.bk is overwritten by the current database.
    BackupTargetFolder(run, dir / "t2");
    EXPECT_EQ(run.firstTarget, dir / "t1");
    EXPECT_EQ(ReadFile(dir / "t1/info.bk"), "database");
    EXPECT_EQ(ReadFile(dir / "t2/info.bk"), "<missing>");
}

}  // namespace
