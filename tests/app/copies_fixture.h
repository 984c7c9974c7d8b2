// A document over a real folder for the tests of duplicating and of copying
// to another folder: the folder made with rows and page files, opened into
// the holder and a fake pane, today fixed, plenty of free space, prompts
// recorded; and a copy progress that cancels at a chosen check.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "app/core/profile_store.h"
#include "app/document/copy_progress.h"
#include "app/document/fb3_doc.h"
#include "platform/paths.h"
#include "store/disk_checks.h"
#include "store/folder_files.h"
#include "tests/app/document_fakes.h"
#include "tests/app/document_fixture.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/app_object.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace testing_support {

inline constexpr std::int32_t kToday = 20261218;

// Records the texts it is given and asks to cancel at check `cancelAt`
// (from 1; 0: never).
class FakeCopyProgress final : public CopyProgress {
public:
    explicit FakeCopyProgress(int cancelAt = 0) : cancelAt_(cancelAt) {}
    void SetTexts(const std::string& name, const std::string& count) override {
        texts.push_back(name + " | " + count);
    }
    bool CheckCancel() override { return ++checks == cancelAt_; }

    std::vector<std::string> texts;
    int checks = 0;

private:
    int cancelAt_;
};

// The document files of the folder (not the database's), sorted.
inline std::vector<std::string> DocumentFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{}))
        if (!IsReservedFileName(entry.name)) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

class CopiesTest : public ::testing::Test {
protected:
    CopiesTest() {
        EnsureAppObject<QGuiApplication>();
        UseOwnProgramFolder();
        document.SetWindows(&windows);
        document.SetPaneMode(PaneMode::Thumbnails);
        document.SetToday([] { return kToday; });
        SetFreeSpaceSource(
            [](const std::string&) { return std::optional<std::uint64_t>(1ULL << 40); });
    }
    ~CopiesTest() override { SetFreeSpaceSource({}); }

    // A document folder holding the rows, and a file for each name (its
    // content the name itself).
    std::string Folder(const std::string& name, const std::vector<std::string>& statements,
                       const std::vector<std::string>& files) {
        const std::string folder = dir / name;
        MakeDocumentFolder(folder, statements);
        for (const std::string& file : files)
            WriteFile(platform::JoinPath(folder, file), file);
        return folder;
    }

    // Makes the folder current and fills the holder and the fake pane.
    void Open(const std::string& folder) {
        document.MakeListForThumbView(platform::WithTrailingSeparator(folder), true);
        windows.log.clear();
    }

    int IndexOf(const std::string& name) {
        ItemHolder& holder = document.Holder();
        for (int i = 0; i < holder.GetSize(); ++i)
            if (holder.GetAt(i).Name == name) return i;
        ADD_FAILURE() << name << " is not in the holder";
        return -1;
    }

    static std::vector<std::string> Files(const std::string& folder) {
        return DocumentFiles(folder);
    }

    // The rows of a query, and every row of the document tables, read while
    // the document's connection is closed.
    std::vector<std::string> Rows(const std::string& folder, const std::string& sql) {
        return WhileClosed(folder, [&] {
            return store_testing::Rows(platform::JoinPath(folder, "info.mdb"), sql);
        });
    }
    std::vector<std::string> Tables(const std::string& folder) {
        return WhileClosed(folder, [&] {
            return store_testing::DumpDocumentTables(platform::JoinPath(folder, "info.mdb"));
        });
    }
    template <typename Read>
    std::vector<std::string> WhileClosed(const std::string& folder, const Read& read) {
        const bool open = document.FolderDb().IsOpen();
        if (open) {
            EXPECT_EQ(document.FolderDb().CloseFolder(), 0);
        }
        std::vector<std::string> result = read();
        if (open) {
            EXPECT_TRUE(document.SelectFolder(folder, false));
        }
        return result;
    }

    std::vector<std::string> Messages() const { return prompts.prompter.texts(); }

    TempDir dir;
    RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    FakeWindows windows;
    FakeImport import;
    CFB3Doc document{profile, import};
};

}  // namespace testing_support
