/*
 * Checks how a CFolderDB keeps its last failure and how that record reaches the user through
 * ShowFolderDbError and ShowFolderDbErrorIfAny. Failures are provoked with CheckTitle, which works
 * on an object that was never opened, so no folder is prepared. The display tests register one
 * object with SetDocumentFolderDb, and a call that names no database takes its message from that
 * one.
 */
#include <gtest/gtest.h>

#include "store/folder_db.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"
#include "tests/support/recording_prompter.h"

namespace {

TEST(FolderDbErrorTest, ANewDatabaseHasNoError) {
    const CFolderDB db;
    const FolderDbError error = db.GetLastError();
    EXPECT_EQ(error.Code, 0);
    EXPECT_EQ(error.Message, "");
    EXPECT_EQ(error.EngineErrorCode, 0);
    EXPECT_EQ(error.SystemError, 0u);
}

TEST(FolderDbErrorTest, ASuccessLeavesTheLastFailure) {
    CFolderDB db;
    // The colon gets the title refused, and the stored message quotes the title, which lets the
    // later checks tell whose failure is kept.
    ASSERT_EQ(db.CheckTitle("a:b", TitleKind::Item, "FindItem"), fdb::kBadArgument);
    ASSERT_EQ(db.CheckTitle("ab", TitleKind::Item, "FindItem"), fdb::kOk);
    EXPECT_EQ(db.GetLastError().Code, fdb::kBadArgument);
    EXPECT_NE(db.GetLastError().Message.find("a:b"), std::string::npos);
    ASSERT_EQ(db.CheckTitle("c?d", TitleKind::Stack, "FindStack"), fdb::kBadArgument);
    EXPECT_NE(db.GetLastError().Message.find("c?d"), std::string::npos) << "the latest failure";
}

class ShowFolderDbErrorTest : public ::testing::Test {
protected:
    ShowFolderDbErrorTest() {
        // The two titles differ so that the two messages differ, and a text taken from the wrong
        // database fails the comparison.
        EXPECT_EQ(documentDb.CheckTitle("doc|", TitleKind::Item, "FindItem"), fdb::kBadArgument);
        EXPECT_EQ(otherDb.CheckTitle("other|", TitleKind::Item, "RegisterItem"), fdb::kBadArgument);
        SetDocumentFolderDb(&documentDb);
    }
    // Runs before the members are destroyed, so the registered pointer does not outlive
    // documentDb.
    ~ShowFolderDbErrorTest() override { SetDocumentFolderDb(nullptr); }

    testing_support::RecordingPrompterScope prompts;
    CFolderDB documentDb;
    CFolderDB otherDb;
};

TEST_F(ShowFolderDbErrorTest, ShowsTheMessageOfTheRightDatabase) {
    const std::string documentMessage = documentDb.GetLastError().Message;
    const std::string otherMessage = otherDb.GetLastError().Message;
    struct Case {
        const char* name;
        std::int32_t code;
        bool skipNegative;
        const CFolderDB* db;
        std::vector<std::string> shown;
    };
    // The code decides whether a text is shown, while the text is the database's stored failure:
    // kNotOpen shows the "doc|" message. The flag silences kDuplicateItem but not kNotOpen.
    const Case cases[] = {
        {"success", 0, false, nullptr, {}},
        {"duplicate, skipped", fdb::kDuplicateItem, true, nullptr, {}},
        {"duplicate, not skipped", fdb::kDuplicateItem, false, nullptr, {documentMessage}},
        {"not open", fdb::kNotOpen, false, nullptr, {documentMessage}},
        {"not open, flag set", fdb::kNotOpen, true, nullptr, {documentMessage}},
        {"second database", fdb::kBadArgument, false, &otherDb, {otherMessage}},
    };
    for (const Case& c : cases) {
        // The cases share one prompter, so the texts of the case before must go first.
        prompts.prompter.shown.clear();
        EXPECT_EQ(ShowFolderDbError(c.code, c.skipNegative, c.db), c.code) << c.name;
        EXPECT_EQ(prompts.prompter.texts(), c.shown) << c.name;
    }
}

TEST_F(ShowFolderDbErrorTest, IfAnyShowsAndAnswersOnlyAFailure) {
    const std::string documentMessage = documentDb.GetLastError().Message;
    struct Case {
        const char* name;
        std::int32_t code;
        bool failed;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"success", fdb::kOk, false, {}},
        {"failure", fdb::kEngineError, true, {documentMessage}},
        {"negative result", fdb::kDuplicateItem, true, {documentMessage}},
    };
    for (const Case& c : cases) {
        prompts.prompter.shown.clear();
        EXPECT_EQ(ShowFolderDbErrorIfAny(c.code), c.failed) << c.name;
        EXPECT_EQ(prompts.prompter.texts(), c.shown) << c.name;
    }
}

}  // namespace
