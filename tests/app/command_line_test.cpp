/*
 * Feeds argument lists to ClassifyCommandLine and checks what comes back: the request, the error
 * text, the windowless flag and the refused files. The fixture makes two real temporary folders,
 * one passed as the working folder and the other as the folder of import descriptions, so lookups
 * run against the disk. Most tests loop over a table and pass each row through Classify. The
 * working folder's path is known only at run time, so expected texts write it as a marker that
 * Expand fills in before the comparison.
 */
#include "app/core/command_line.h"

#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// One row for both table tests, which read different parts of it: the accepting test uses kind and
// commandLine, the refusing one uses error and expects kind None throughout.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    RequestKind kind;
    std::string commandLine;  // "%W" stands for the working folder
    std::string error;        // a part of the message; empty for none
};

class CommandLineTest : public ::testing::Test {
protected:
    // Only these three files exist. The import rows also name files that were not made, such as
    // c.pdf, and still expect a request, so an import path is not checked for existence here,
    // unlike a migration list or a description.
    void SetUp() override {
        WriteFile(work / "list.txt", "list");
        WriteFile(work / "a b.tif", "x");
        WriteFile(imports / "desc.ini", "description");
    }
    // The search starts over after each replacement and ends when no marker is left, which needs a
    // working path that does not itself contain "%W".
    std::string Expand(std::string text) const {
        for (std::size_t at; (at = text.find("%W")) != std::string::npos;)
            text.replace(at, 2, work.path());
        return text;
    }
    CommandLineRequest Classify(const std::vector<std::string>& arguments) const {
        return ClassifyCommandLine(arguments, work.path(), imports.path());
    }
    TempDir work;
    TempDir imports;
};

// The rows fix the priority between kinds: a scan beats an import wherever it stands in the line,
// and a migration beats a description. They also fix the form of the paths: import files and the
// migration list become absolute and quoted, "./sub/../c.pdf" turning into "%W/c.pdf" although no
// "sub" exists, while a description keeps its bare name.
TEST_F(CommandLineTest, SwitchesCountOnlyAsWholeArgumentsAndTheFirstKindDecides) {
    const Case cases[] = {
        {"blank line", {}, RequestKind::None, "", ""},
        {"blank arguments", {"", "  "}, RequestKind::None, "", ""},
        {"scan", {"/Scanning"}, RequestKind::HotScan, "", ""},
        {"scan wins over an import",
         {"/Import", "desc.ini", "/Scanning"},
         RequestKind::HotScan,
         "",
         ""},
        {"migration wins over a description",
         {"/Import", "desc.ini", "/FB2.Import", "list.txt"},
         RequestKind::Migration,
         "/FB2.Import \"%W/list.txt\"",
         ""},
        {"description by bare name",
         {"/Import", "desc.ini"},
         RequestKind::ImportDescription,
         "/Import \"desc.ini\"",
         ""},
        {"relative files made absolute",
         {"a b.tif", "./sub/../c.pdf"},
         RequestKind::CommandLineImport,
         "\"%W/a b.tif\" \"%W/c.pdf\"",
         ""},
        {"a path holding the switch words is a file",
         {"/home/u/Import/a.tif", "x/Scanning", "/FB2.Import.txt"},
         RequestKind::CommandLineImport,
         "\"/home/u/Import/a.tif\" \"%W/x/Scanning\" \"/FB2.Import.txt\"",
         ""},
        {"switches are case-sensitive",
         {"/scanning"},
         RequestKind::CommandLineImport,
         "\"/scanning\"",
         ""},
        {"Japanese names",
         {"書類/請求書.pdf"},
         RequestKind::CommandLineImport,
         "\"%W/書類/請求書.pdf\"",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLineRequest result = Classify(c.arguments);
        // Blank input must pass this check too: it gives kind None without an error, so kind None
        // alone does not mean a refusal.
        EXPECT_EQ(result.error, "");
        EXPECT_FALSE(result.startWithoutWindow);
        EXPECT_EQ(result.request.kind, c.kind);
        EXPECT_EQ(result.request.commandLine, Expand(c.commandLine));
        EXPECT_TRUE(IsWellFormedRequest(result.request));
    }
}

// Refused input must give both a message and kind None, so that nothing is run beside the message.
// The "--verbose" row shows that one bad switch refuses the whole line, including the good file
// before it.
TEST_F(CommandLineTest, BadInputIsRefusedWithAClearMessage) {
    const Case cases[] = {
        {"unknown switch",
         {"a.tif", "--verbose"},
         RequestKind::None,
         "",
         "「--verbose」は不明なオプション"},
        {"list missing after the switch",
         {"/FB2.Import"},
         RequestKind::None,
         "",
         "/FB2.Import の後に"},
        {"list file missing",
         {"/FB2.Import", "gone.txt"},
         RequestKind::None,
         "",
         "リストファイルが見つかりません。\n%W/gone.txt"},
        {"description name missing", {"/Import", " "}, RequestKind::None, "", "/Import の後に"},
        {"description name with a path",
         {"/Import", "../desc.ini"},
         RequestKind::None,
         "",
         "ファイル名だけで"},
        {"description name that is an absolute path",
         {"/Import", "/etc/passwd"},
         RequestKind::None,
         "",
         "ファイル名だけで"},
        {"description file missing",
         {"/Import", "none.ini"},
         RequestKind::None,
         "",
         "インポート記述ファイルが見つかりません。"},
        {"list path holding a double quote",
         {"/FB2.Import", "l\"st"},
         RequestKind::None,
         "",
         "コンバートに失敗しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLineRequest result = Classify(c.arguments);
        // The expected text is searched for inside the message. An empty text would match any
        // message, so a row in this table has to name one.
        EXPECT_NE(result.error.find(Expand(c.error)), std::string::npos) << result.error;
        EXPECT_EQ(result.request.kind, RequestKind::None);
    }
}

// A file whose name cannot travel in the request (not UTF-8, or holding a
// double quote) is refused alone, named with its bad bytes escaped; the
// other files of the line are still imported.
TEST_F(CommandLineTest, ABadFileNameRefusesThatFileAloneAndNamesIt) {
    // The bytes break UTF-8 in different ways: FF and FE cannot occur in it, E6 96 is a three-byte
    // character without its last byte, a lone 80 continues nothing, and C0 AF is an overlong form.
    // In a literal a hex escape swallows the hex digits that follow it, so the next character must
    // not be one; "." and "o" are fine.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string commandLine;
        std::vector<std::string> refused;  // as the messages show them
    } cases[] = {
        {"one name not UTF-8 among good ones",
         {"a.tif", "\xff\xfe.tif", "/x/b.tif"},
         "\"%W/a.tif\" \"/x/b.tif\"",
         {"%W/\\xFF\\xFE.tif"}},
        {"a cut-off character and a lone continuation byte",
         {"/x/\xe6\x96.tif", "/x/\x80ok.tif", "/x/日本.tif"},
         "\"/x/日本.tif\"",
         {"/x/\\xE6\\x96.tif", "/x/\\x80ok.tif"}},
        {"a name holding a double quote", {"a\"b.tif", "c.tif"}, "\"%W/c.tif\"", {"%W/a\"b.tif"}},
        {"every name refused", {"\xc0\xaf.tif"}, "", {"%W/\\xC0\\xAF.tif"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLineRequest result = Classify(c.arguments);
        EXPECT_EQ(result.error, "");
        // When no file is left the kind falls back to None, so an import request with nothing to
        // import is not made.
        EXPECT_EQ(result.request.kind,
                  c.commandLine.empty() ? RequestKind::None : RequestKind::CommandLineImport);
        EXPECT_EQ(result.request.commandLine, Expand(c.commandLine));
        std::vector<std::string> shown;
        // refusedFiles is turned into text by UnusableFileNameMessage, so the escaping is tested
        // through the message the user reads. The comparison below also fixes the order of the
        // refusals.
        for (const std::string& path : result.refusedFiles)
            shown.push_back(UnusableFileNameMessage(path));
        std::vector<std::string> expected;
        for (const std::string& path : c.refused)
            expected.push_back("ファイル名が不正です。\nこのファイルはインポートできません。\n" +
                               Expand(path));
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(CommandLineTest, EmbeddingAndAutomationStartWithoutAWindowInAnyCase) {
    for (const char* argument : {"/Embedding", "-embedding", "/AUTOMATION", "-Automation"}) {
        SCOPED_TRACE(argument);
        const CommandLineRequest result = Classify({"a.tif", argument});
        // The windowless start wins over the file before the switch: a.tif is dropped and no
        // request is made.
        EXPECT_TRUE(result.startWithoutWindow);
        EXPECT_EQ(result.request.kind, RequestKind::None);
    }
    // The word must be the whole argument after its "/" or "-": one letter more, a missing prefix
    // or a path ending in the word does not count.
    EXPECT_FALSE(IsWindowlessStart({"/Embeddings", "Automation", "/home/Embedding"}));
}

TEST_F(CommandLineTest, WithoutAWorkingFolderARelativePathCannotTravel) {
    const CommandLineRequest result = ClassifyCommandLine({"a.tif"}, "", imports.path());
    // Without a working folder "a.tif" has no absolute form, so the result carries an error.
    EXPECT_EQ(result.error, "インポートに失敗しました。");
}

}  // namespace
