// Renaming a page's files: the page file and its attached text move
// together or not at all, and nothing standing under a new name is ever
// replaced or deleted, whether or not the file system can refuse a
// replacement itself.
#include "store/rename_page_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

// The folder's files and their contents.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    // A folder that cannot be listed gives an empty map, which fails against the expected
    // contents, as none of those is empty.
    if (const auto entries = platform::ListFolder(folder))
        for (const platform::FolderEntry& entry : *entries)
            files[entry.name] = testing_support::ReadFile(platform::JoinPath(folder, entry.name));
    return files;
}

TEST(RenamePageFilesTest, PageAndAttachedTextMoveTogetherAndNothingIsReplaced) {
    using Files = std::map<std::string, std::string>;
    // 304 characters, beyond the 255 bytes that common Linux file systems allow for one name.
    const std::string longName = std::string(300, 'n') + ".pdf";
    // In the stray text case b.pdf itself is free, yet the page must end up as a.pdf, because its
    // text could not follow. A missing page does not stop its text from moving, and that still
    // counts as Renamed.
    const struct {
        const char* name;
        Files before;
        std::string newName;
        // Added after the page's whole name, so "a.pdf" with "TXT" has its text in "a.pdf.TXT".
        // Empty in the cases where the page has no text.
        std::string textExt;
        bool readOnly;
        PageRenameOutcome outcome;
        // The whole folder is compared, so a leftover link or helper file fails the case as well.
        Files after;
    } cases[] = {
        {"page and text",
         {{"a.pdf", "page"}, {"a.pdf.TXT", "text"}},
         "b.pdf",
         "TXT",
         false,
         PageRenameOutcome::Renamed,
         {{"b.pdf", "page"}, {"b.pdf.TXT", "text"}}},
        {"a stray file under the text's new name",
         {{"a.pdf", "page"}, {"a.pdf.txt", "text"}, {"b.pdf.txt", "stray"}},
         "b.pdf",
         "txt",
         false,
         PageRenameOutcome::TextFailed,
         {{"a.pdf", "page"}, {"a.pdf.txt", "text"}, {"b.pdf.txt", "stray"}}},
        {"a file under the page's new name",
         {{"a.pdf", "page"}, {"b.pdf", "other"}},
         "b.pdf",
         "",
         false,
         PageRenameOutcome::NameTaken,
         {{"a.pdf", "page"}, {"b.pdf", "other"}}},
        {"a read-only page",
         {{"a.pdf", "page"}},
         "b.pdf",
         "",
         true,
         PageRenameOutcome::ReadOnly,
         {{"a.pdf", "page"}}},
        {"the page missing, its text there",
         {{"a.pdf.TXT", "text"}},
         "b.pdf",
         "TXT",
         false,
         PageRenameOutcome::Renamed,
         {{"b.pdf.TXT", "text"}}},
        {"a change of case only",
         {{"a.pdf", "page"}, {"a.pdf.TXT", "text"}},
         "A.pdf",
         "TXT",
         false,
         PageRenameOutcome::Renamed,
         {{"A.pdf", "page"}, {"A.pdf.TXT", "text"}}},
        {"a name too long",
         {{"a.pdf", "page"}},
         longName,
         "",
         false,
         PageRenameOutcome::NameTooLong,
         {{"a.pdf", "page"}}},
    };
    for (const bool supported : {true, false}) {
        // Held in an optional outside the inner loop, so the simulated lack of support lasts for
        // the whole second round of cases.
        std::optional<platform::ScopedNoReplaceUnsupported> unsupported;
        if (!supported) unsupported.emplace();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (supported ? "" : ", by link"));
            // A new folder for each case, as the files left by one rename would stand in the way
            // of the next.
            TempDir dir;
            for (const auto& [name, content] : c.before)
                testing_support::WriteFile(dir / name, content);
            // POSIX rename asks for write permission on the folder, not on the file, so the
            // ReadOnly outcome has to come from the page's own mode.
            if (c.readOnly) ::chmod((dir / "a.pdf").c_str(), 0444);
            const PageRename done = RenamePageFiles(dir.path(), "a.pdf", c.newName, c.textExt);
            EXPECT_EQ(done.outcome, c.outcome);
            EXPECT_EQ(FolderFiles(dir.path()), c.after);
        }
    }
}

TEST(RenamePageFilesTest, AnUndoMovesBackWhatTheRenameMoved) {
    TempDir dir;
    testing_support::WriteFile(dir / "a.tif", "page");
    testing_support::WriteFile(dir / "a.tif.TXT", "text");
    const PageRename done = RenamePageFiles(dir.path(), "a.tif", "b.tif", "TXT");
    ASSERT_EQ(done.outcome, PageRenameOutcome::Renamed);
    // Takes the names in the same order as the rename did, old before new, together with the
    // result that rename returned.
    UndoPageRename(dir.path(), "a.tif", "b.tif", "TXT", done);
    EXPECT_EQ(FolderFiles(dir.path()),
              (std::map<std::string, std::string>{{"a.tif", "page"}, {"a.tif.TXT", "text"}}));
}

}  // namespace
