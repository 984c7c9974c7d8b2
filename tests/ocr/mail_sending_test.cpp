/*
 * Checks mail sending against a shell script that stands first on PATH in the composer's place and
 * writes down what it was called with. A test installs the script with the ending it needs, calls
 * CheckMapiAvailable or SendMailWithFiles, and then compares the recorded arguments and the
 * messages caught by the prompter. The fixture creates no composer by itself, so the script has to
 * be installed before a call that should find one.
 */
#include "ocr/mail_sending.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

// A fake mail composer first on PATH: it records its arguments, one per
// NUL-terminated field, then runs `tail` (its exit or a wait).
class MailTest : public ::testing::Test {
protected:
    void InstallComposer(const std::string& tail) {
        const std::string script = bin_ / "xdg-email";
        // Both files are written before `tail` runs, so a failing exit or an `exec` there loses
        // nothing. The NUL after each argument keeps names with blanks and quotes whole.
        testing_support::WriteFile(script, "#!/bin/sh\necho $$ > '" + dir_ / "pid" +
                                               "'\nprintf '%s\\0' \"$@\" > '" + Record() + "'\n" +
                                               tail + "\n");
        ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    }
    std::string Record() const { return dir_ / "arguments"; }
    std::vector<std::string> Arguments() const {
        const std::string bytes = testing_support::ReadFile(Record());
        std::vector<std::string> fields;
        std::size_t start = 0;
        // A field counts once its NUL is found: "--attach\0/a\0" gives two fields, and an empty
        // record gives none.
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            fields.push_back(bytes.substr(start, end - start));
        return fields;
    }
    std::vector<std::string> Messages() const { return prompts_.prompter.texts(); }

    TempDir dir_;
    TempDir bin_;
    testing_support::ScopedEnvironment path_{"PATH", bin_.path() + ":/usr/bin:/bin"};
    testing_support::RecordingPrompterScope prompts_;
};

TEST_F(MailTest, AttachesEveryFileByItsFullPathInOrder) {
    InstallComposer("exit 0");
    const std::string longFolder = dir_ / (std::string(120, 'a') + "/" + std::string(120, 'b'));
    const std::vector<std::string> files = {dir_ / "見積 書 (1).pdf", dir_ / "say \"hi\" 'now'.tif",
                                            longFolder + "/最後のページ.jpg"};
    // The folders and the name alone make 120 + 1 + 120 + 1 + 22 = 264 bytes. None of the files is
    // created, so sending may not depend on their being there.
    ASSERT_GT(files[2].size(), 260u);
    EXPECT_TRUE(CheckMapiAvailable());
    EXPECT_TRUE(SendMailWithFiles(files));
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"--attach", files[0], "--attach", files[1],
                                                     "--attach", files[2]}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(MailTest, ARelativeNameIsNeverTakenForAnOption) {
    InstallComposer("exit 0");
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back before the checks.
    std::filesystem::current_path(dir_.path());
    const bool sent = SendMailWithFiles({"-h"});
    std::filesystem::current_path(before);
    EXPECT_TRUE(sent);
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"--attach", dir_ / "-h"}));
}

TEST_F(MailTest, MissingOrFailingComposerIsReported) {
    const MailCommand missing{.program = "no-such-mail-composer"};
    EXPECT_FALSE(CheckMapiAvailable(missing));
    EXPECT_FALSE(SendMailWithFiles({dir_ / "a.tif"}, missing));
    InstallComposer("exit 3");
    EXPECT_FALSE(SendMailWithFiles({dir_ / "a.tif"}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "MAPIがインストールされていません。",
                              "MAPI32.DLL が見つかりません。\nMAPI をインストールして下さい。",
                              "ﾒｰﾙの送信に失敗しました。"}));
}

TEST_F(MailTest, AComposerStillOpenAtTheLimitCountsAsSentAndKeepsRunning) {
    InstallComposer("exec sleep 30");
    const MailCommand command{.timeout = std::chrono::milliseconds(300)};
    EXPECT_TRUE(SendMailWithFiles({dir_ / "a.tif"}, command));
    EXPECT_TRUE(Messages().empty());
    const pid_t pid = std::atoi(testing_support::ReadFile(dir_ / "pid").c_str());
    // An absent or empty pid file gives 0, and kill(-0) would hit the test's own process group.
    // `exec` keeps the shell's id, so this is the id of sleep, and signal 0 below only asks
    // whether it still exists.
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0);
    ::kill(-pid, SIGKILL);
}

}  // namespace
