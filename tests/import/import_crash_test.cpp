// An import killed at any point leaves its folder whole: each kill runs the
// import in a child process that a crash point ends with SIGKILL, then a
// second process selects the folder as the next run of the program would.
// Afterwards every row has its page file, the document is either whole or
// absent (never loose pages or half a stack), and no temporary file of the
// program is left.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/imaging/file_formats.h"
#include "platform/paths.h"
#include "tests/app/document_fixture.h"
#include "tests/import/file_import_fixture.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/app_object.h"
#include "tests/support/test_environment.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

using import_testing::SaveImage;
using testing_support::TempDir;
using testing_support::WriteFile;

// There is deliberately no value for a partial result. Nothing means that the imported document is
// absent; the seed document is expected either way.
enum class Left { Nothing, Whole };

struct CrashCase {
    const char* kind;   // what the child imports: jpeg, tiff (3 pages), batch (3 files)
    const char* point;  // where it is killed; "" runs it to its end
    Left left;
    const char* why;
};

// A number after # picks which time the point is reached. For a single file the commit is the
// divide: from file-registered on the document must be whole. In a batch the three files form one
// document, so a kill at the second file-registered must still leave nothing of it.
const CrashCase kCases[] = {
    {"jpeg", "page-row", Left::Nothing, "after the row, before the file"},
    {"jpeg", "page-written", Left::Nothing, "the file written, not yet named"},
    {"jpeg", "page-file", Left::Nothing, "after the file, before the commit"},
    {"jpeg", "file-registered", Left::Whole, "after the commit"},
    {"tiff", "page-done#1", Left::Nothing, "between pages of a stack"},
    {"tiff", "page-file#3", Left::Nothing, "after the last page's file"},
    {"tiff", "stacking", Left::Nothing, "before the stacking"},
    {"tiff", "file-registered", Left::Whole, "after the commit"},
    {"batch", "file-registered#2", Left::Nothing, "between files of one document"},
    {"batch", "page-written#3", Left::Nothing, "the last file written, not yet named"},
    {"batch", "stacking", Left::Nothing, "before the stacking"},
    {"batch", "", Left::Whole, "not killed"},
};

// GoogleTest finds this through the type's namespace and uses it in failure messages, where it
// would otherwise print the raw bytes of the struct.
void PrintTo(const CrashCase& crash, std::ostream* out) {
    *out << crash.kind << " killed at \"" << crash.point << "\"";
}

// The documents the folder holds: "title.ext" for a single item, "title[n]"
// for a stack of n pages.
const std::vector<std::string> kSeed = {"seed.png"};
// Indexed by WholeAfter in the order jpeg, tiff, batch. Each list is in sorted order, because
// Documents() sorts before the comparison.
const std::vector<std::string> kWhole[] = {
    {"a.jpg", "seed.png"}, {"seed.png", "t[3]"}, {"seed.png", "set[3]"}};

std::vector<std::string> WholeAfter(const std::string& kind) {
    return kWhole[kind == "jpeg" ? 0 : kind == "tiff" ? 1 : 2];
}

// The exit status of the helper run with `args`, and with MB_CRASH_POINT
// set to `point` unless it is empty.
int RunChild(const std::vector<std::string>& args, const std::string& point) {
    // An inherited crash point is left out, or it would also kill the runs that are meant to reach
    // their end, such as the reopening.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with("MB_CRASH_POINT="))
            variables.emplace_back(*variable);
    }
    if (!point.empty()) variables.push_back("MB_CRASH_POINT=" + point);
    // The pointers lead into the strings above, so they are taken only once that vector has
    // stopped growing; a later push_back could move the strings and leave them dangling. The
    // argument list below is built in the same order.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvText = {MB_CRASH_CHILD};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, MB_CRASH_CHILD, nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    // This is the raw wait status, to be taken apart with WIFEXITED and WIFSIGNALED, not an exit
    // code. A failed spawn or wait gives -1, which on Linux counts as neither exited nor killed,
    // so both kinds of check fail on it.
    return ::waitpid(child, &status, 0) == child ? status : -1;
}

// Builds a fresh source folder and a document folder with one seed document for each case, and
// reads the document folder back from its database and its directory listing.
class ImportCrashTest : public ::testing::TestWithParam<CrashCase> {
protected:
    ImportCrashTest() {
        testing_support::EnsureAppObject<QGuiApplication>();
        ::mkdir(sources.c_str(), 0700);
        SaveImage(sources + "/a.jpg", imaging::kFormatJpeg, 24, 1, 300, 200);
        // Three pages in one file, which is why the whole result is t[3].
        SaveImage(sources + "/t.tif", imaging::kFormatTiffG4, 1, 3, 300, 200);
        for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"})
            SaveImage(sources + "/" + name, imaging::kFormatJpeg, 24, 1, 300, 200);
        testing_support::MakeDocumentFolder(folder,
                                            {testing_support::ItemRow(1, "seed", "png", 0x200)});
        // The seed row needs its file: without it RowsWithoutFile() would report the seed in every
        // case.
        testing_support::WritePng(folder + "/seed.png", 40, 30);
        // What killed runs of the program left behind earlier.
        WriteFile(folder + "/~mb.save.k3J9xQ", "half an info.ini");
        // A directory with content, unlike its two neighbours, so clearing up has to remove whole
        // trees as well as single files.
        WriteFile(folder + "/~mb.capture-Q8e2Lm/image1.tif", "half a page");
        WriteFile(folder + "/~mb.info.mdb.tmp-journal", "a journal");
    }

    // Broken imports can't pass for whole ones here. Pages that never got their stack appear one
    // by one under their own titles, and a stack short of a page shows a smaller count, such as
    // t[2] instead of t[3].
    std::vector<std::string> Documents() const {
        const std::string database = folder + "/info.mdb";
        // A missing StackNo is treated like 0, so a page in no stack is listed whichever way the
        // row says so.
        std::vector<std::string> documents = store_testing::Rows(
            database, "SELECT ItemTitle FROM ItemMST WHERE ifnull(StackNo, 0) = 0");
        for (const std::string& stack : store_testing::Rows(
                 database,
                 "SELECT StackTitle || '[' || (SELECT count(*) FROM ItemMST i WHERE i.StackNo = "
                 "s.StackNo) || ']' FROM StackMST s")) {
            documents.push_back(stack);
        }
        std::sort(documents.begin(), documents.end());
        return documents;
    }

    std::vector<std::string> RowsWithoutFile() const {
        std::vector<std::string> missing;
        for (const std::string& title :
             store_testing::Rows(folder + "/info.mdb", "SELECT ItemTitle FROM ItemMST")) {
            // ItemTitle is used as the file name, extension included. A directory of that name
            // doesn't count as the page.
            if (platform::KindOf(platform::JoinPath(folder, title)) != platform::EntryKind::File)
                missing.push_back(title);
        }
        return missing;
    }

    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> left;
        for (const std::string& name : testing_support::SortedNames(folder))
            if (name.starts_with(platform::kReservedNamePrefix)) left.push_back(name);
        return left;
    }

    // Must stay the first member: the two paths below are initialised from it, and members are
    // initialised in the order they are declared.
    TempDir dir;
    const std::string sources = dir / "in";
    const std::string folder = dir / "docs";
};

TEST_P(ImportCrashTest, AKilledImportLeavesTheFolderWhole) {
    const CrashCase& crash = GetParam();
    SCOPED_TRACE(crash.why);
    const int status = RunChild({"import", crash.kind, sources, folder}, crash.point);
    // The two branches are strict in both directions. A misspelt or unreached crash point lets the
    // child run to its end, and without the SIGKILL check such a case would pass without having
    // tested a kill.
    if (*crash.point == '\0') {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the crash point was not reached: " << status;
    }
    // Comes before the checks because selecting the folder is what clears up after the kill; the
    // state right after the kill may still hold temporary files. No crash point is passed, so this
    // run has to finish.
    const int reopened = RunChild({"open", folder}, "");
    ASSERT_TRUE(WIFEXITED(reopened) && WEXITSTATUS(reopened) == 0) << reopened;

    EXPECT_EQ(Documents(), crash.left == Left::Whole ? WholeAfter(crash.kind) : kSeed);
    EXPECT_EQ(RowsWithoutFile(), std::vector<std::string>{});
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(CrashPoints, ImportCrashTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique. "tiff" with "page-done#1" becomes tiff_page_done_1; the
                             // kind in front keeps apart the points that several kinds share, such
                             // as stacking.
                             std::string name =
                                 std::string(info.param.kind) + "_" +
                                 (*info.param.point == '\0' ? "none" : info.param.point);
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     // The cast is needed because isalnum is undefined for
                                     // negative values, which a plain char can have.
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

}  // namespace
