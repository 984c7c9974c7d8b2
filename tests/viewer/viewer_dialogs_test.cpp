// The viewer's small dialogs offscreen: the title dialog's rules and the
// launch panel over a fake desktop opener.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/open_with_associated_program.h"
#include "platform/paths.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "viewer/dlg_launch_confirm.h"
#include "viewer/dlg_viewer_title.h"
#include "viewer/viewer_title_rule.h"

namespace {

using namespace std::chrono_literals;
using testing_support::WriteFile;

// Takes a string rather than a char because one Japanese character is several bytes in UTF-8.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

constexpr char kForbidden[] = "\"\\/:<>'*?][#|はタイトルには使用できません。";

TEST(ViewerTitleRule, RefusesEmptyLongAndForbiddenTitles) {
    // The limit counts bytes, not characters, and is the smaller of 200 and the caller's maximum:
    // 201 bytes are refused even where 250 are allowed. A kanji takes 3 bytes, so 66 of them make
    // 198 and pass, while 67 make 201 and fail. No refusal is std::nullopt.
    const struct {
        const char* name;
        std::string title;
        std::size_t maxLength;
        std::optional<std::string> refusal;
    } cases[] = {
        {"empty", "", 260, "タイトルを入力してください。"},
        {"200 bytes", std::string(200, 't'), 260, std::nullopt},
        {"201 bytes with a maximum of 250", std::string(201, 't'), 250, "タイトルが長すぎます。"},
        {"67 Japanese characters", Repeat("題", 67), 260, "タイトルが長すぎます。"},
        {"66 Japanese characters", Repeat("題", 66), 260, std::nullopt},
        {"past the caller's maximum", std::string(11, 't'), 10, "タイトルが長すぎます。"},
        {"at the caller's maximum", std::string(10, 't'), 10, std::nullopt},
        {"Japanese", "報告書（第２版）", 260, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewer::ViewerTitleRefusal(c.title, c.maxLength), c.refusal);
    }
    // Each character is tried alone between two kanji, so that it is found among multi-byte text.
    // Going through a std::string leaves out the literal's terminating zero, which a loop over the
    // array would include.
    for (const char forbidden : std::string("\"\\/:<>'*?][#|")) {
        SCOPED_TRACE(forbidden);
        EXPECT_EQ(viewer::ViewerTitleRefusal("報告" + std::string(1, forbidden) + "書", 260),
                  kForbidden);
    }
}

class ViewerDialogsTest : public ::testing::Test {
protected:
    QApplication& application = testing_support::EnsureApplication();
    testing_support::RecordingPrompterScope prompts;
    testing_support::TempDir folder;
};

// OK takes the new title without its leading blanks; a refused title is
// told under the dialog's caption and the dialog stays open.
TEST_F(ViewerDialogsTest, TitleDialogTakesOnlyATitleThatKeepsTheRules) {
    // The blanks go before the rules are applied, and the edit field shows the stripped text even
    // when the title is refused: " a/b" becomes "a/b" and three blanks become the empty title. The
    // full-width space counts as a blank too, while a trailing blank stays.
    const struct {
        const char* name;
        std::string typed;
        std::size_t maxLength;
        bool accepted;
        std::string shownAfter;
        std::vector<std::string> messages;
    } cases[] = {
        {"leading blanks", "  　新しい題 ", 260, true, "新しい題 ", {}},
        {"only blanks", "   ", 260, false, "", {"タイトルを入力してください。"}},
        {"201 bytes",
         std::string(201, 'a'),
         250,
         false,
         std::string(201, 'a'),
         {"タイトルが長すぎます。"}},
        {"a slash", " a/b", 260, false, "a/b", {kForbidden}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.prompter.shown.clear();
        // A new dialog for each row, so that the result and the visibility of one row cannot carry
        // over into the next.
        CDlgViewerTitle dialog;
        dialog.SetCaption("ページタイトルの変更");
        dialog.SetOldTitle("古い題");
        dialog.SetNewTitle("古い題");
        dialog.SetMaxLength(c.maxLength);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle().toStdString(), "ページタイトルの変更");
        EXPECT_EQ(dialog.findChild<QLabel*>("c10492")->text().toStdString(), "古い題");
        EXPECT_EQ(dialog.Edit().selectedText(), dialog.Edit().text()) << "all selected on show";
        dialog.Edit().setText(QString::fromStdString(c.typed));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(dialog.Edit().text().toStdString(), c.shownAfter);
        if (c.accepted) {
            EXPECT_EQ(dialog.NewTitle(), c.shownAfter);
        }
        EXPECT_EQ(prompts.prompter.texts(), c.messages);
        for (const auto& shown : prompts.prompter.shown)
            EXPECT_EQ(shown.message.caption, "ページタイトルの変更");
    }
}

// OK opens the file through the desktop's opener, given its path as one
// argument; the opener's failures give their messages; a program file is
// refused without the opener running. The panel hides in every case.
TEST_F(ViewerDialogsTest, LaunchPanelOpensDocumentsAndNeverPrograms) {
    const std::string opener = folder / "opener";
    const std::string opened = folder / "opened";
    // The file name with blanks and a semicolon shows that no shell splits the path. "tool" is
    // refused for its executable mode, while "run.sh" and "start.Desktop" have mode 0644 and are
    // refused for their names, whatever the case of the letters.
    const struct {
        const char* name;
        const char* file;
        mode_t mode;
        const char* end;
        std::optional<std::string> message;
        bool openerRan;
    } cases[] = {
        {"opened", "見積; rm -rf ~.xls", 0644, "exit 0", std::nullopt, true},
        {"no program for the type", "data.zzq", 0644, "exit 3",
         "割り当てられているアプリケーションがありません。", true},
        {"another failure", "data.pdf", 0644, "exit 4", "原因不明のエラーです。", true},
        {"a missing file", nullptr, 0644, "exit 0", "原因不明のエラーです。", false},
        {"an executable", "tool", 0755, "exit 0", "EXEファイルが無効です。", false},
        {"a desktop launcher", "start.Desktop", 0644, "exit 0", "EXEファイルが無効です。", false},
        {"a shell script", "run.sh", 0644, "exit 0", "EXEファイルが無効です。", false},
    };
    // One panel serves every row, so Run must replace the name left by the row before, and accept
    // must work again after the panel was hidden.
    CDlgLaunchConfirm panel;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + "'\n" + c.end + "\n");
        ::chmod(opener.c_str(), 0755);
        ::unlink(opened.c_str());
        const platform::ScopedAssociatedOpener fake(opener, 5s);
        // Without a file name nothing is written, yet the panel still shows the name it was given.
        const std::string name = c.file ? c.file : "gone.pdf";
        if (c.file) {
            WriteFile(folder / name, "document");
            ::chmod((folder / name).c_str(), c.mode);
        }
        prompts.prompter.shown.clear();
        panel.Run(folder.path(), name);
        EXPECT_EQ(panel.findChild<QLabel*>("c10481")->text().toStdString(), name);
        panel.show();
        panel.accept();
        EXPECT_FALSE(panel.isVisible());
        // The opener leaves this file behind when it runs. It is removed at the start of each row,
        // so its presence here speaks for this row alone.
        const bool ran = platform::KindOf(opened) != platform::EntryKind::Missing;
        EXPECT_EQ(ran, c.openerRan);
        if (ran) {
            EXPECT_EQ(testing_support::ReadFile(opened), folder / name);
        }
        // Asserted rather than expected, because the first message is indexed below.
        ASSERT_EQ(prompts.prompter.shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(prompts.prompter.shown[0].message.text, *c.message);
            EXPECT_EQ(prompts.prompter.shown[0].message.caption,
                      "外部プログラム起動確認ダイアログ");
        }
    }
}

}  // namespace
