// Outside programs as child processes: started from an argument vector (no
// shell reads it), ended by their time-out or a cancel together with
// whatever they started, never left running or unreaped.
#include "platform/outside_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/test_environment.h"

namespace {

using namespace std::chrono_literals;
using platform::OutsideCommand;
using platform::OutsideProcess;
using platform::OutsideState;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

const std::string kShell = "/bin/sh";

// True while a process of that id runs (a zombie waiting for a parent that
// does not reap it counts as gone).
bool Alive(const std::string& pidText) {
    if (pidText.empty() || ::kill(std::stoi(pidText), 0) != 0) return false;
    const std::string stat = ReadFile("/proc/" + pidText + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

TEST(OutsideProcessTest, ArgumentsReachTheProgramAsTheyAreAndItsExitIsReported) {
    TempDir dir;
    const std::string out = dir / "out";
    // A shell given the script as one argument and the others as its own
    // arguments: quotes, blanks and ";" reach it unchanged.
    OutsideProcess process;
    ASSERT_TRUE(process.Start(
        {kShell,
         {"-c", "printf '%s|' \"$@\" > \"$0\"; exit 3", out, "a b", "c;rm -rf x", "\"q\""},
         {},
         10s}));
    EXPECT_EQ(process.Wait(), OutsideState::Exited);
    EXPECT_EQ(process.ExitCode(), 3);
    EXPECT_FALSE(process.Succeeded());
    EXPECT_EQ(ReadFile(out), "a b|c;rm -rf x|\"q\"|");
}

// HOME and TMPDIR are the command's where it gives them, ours otherwise;
// the rest of the environment reaches the child unchanged.
TEST(OutsideProcessTest, APrivateHomeAndTemporaryFolderAreGivenWhenAsked) {
    TempDir dir;
    const std::string out = dir / "environment";
    const std::string ours = std::string(std::getenv("HOME")) + "|/tmp/ours|kept";
    const char* testsTmpDir = std::getenv("TMPDIR");
    const std::optional<std::string> savedTmpDir =
        testsTmpDir != nullptr ? std::optional<std::string>(testsTmpDir) : std::nullopt;
    ::setenv("TMPDIR", "/tmp/ours", 1);
    ::setenv("MB_KEPT", "kept", 1);
    const struct {
        std::string home;
        std::string tempDir;
        std::string seen;
    } cases[] = {
        {{}, {}, ours},
        {dir / "h", {}, dir / "h" + "|/tmp/ours|kept"},
        {{}, dir / "t", std::string(std::getenv("HOME")) + "|" + dir / "t" + "|kept"},
        {dir / "h", dir / "t", dir / "h" + "|" + dir / "t" + "|kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seen);
        OutsideProcess process;
        ASSERT_TRUE(process.Start({.program = kShell,
                                   .arguments = {"-c",
                                                 "printf '%s|%s|%s' \"$HOME\" \"$TMPDIR\" "
                                                 "\"$MB_KEPT\" > \"$0\"",
                                                 out},
                                   .home = c.home,
                                   .timeout = 10s,
                                   .tempDir = c.tempDir}));
        EXPECT_EQ(process.Wait(), OutsideState::Exited);
        EXPECT_TRUE(process.Succeeded());
        EXPECT_EQ(ReadFile(out), c.seen);
    }
    if (savedTmpDir) {
        ::setenv("TMPDIR", savedTmpDir->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    ::unsetenv("MB_KEPT");
}

TEST(OutsideProcessTest, ProgramsThatAreNoAbsoluteExecutableAreNotStarted) {
    TempDir dir;
    WriteFile(dir / "plain", "#!/bin/sh\n");
    for (const std::string& program :
         {std::string("sh"), dir / "plain", dir / "missing", dir.path()}) {
        OutsideProcess process;
        EXPECT_FALSE(process.Start({program, {}, {}, 1s})) << program;
        EXPECT_EQ(process.State(), OutsideState::NotStarted) << program;
    }
    EXPECT_EQ(platform::FindProgram("sh").empty(), false);
    EXPECT_EQ(platform::FindProgram("../sh"), "");
    EXPECT_EQ(platform::FindProgram("no-such-program-here"), "");
}

// A program that hangs, and a child it started in the background, are both
// killed when the time is up or on a cancel; nothing is left behind.
TEST(OutsideProcessTest, AHangingProgramAndWhatItStartedAreKilledOnTimeOutOrCancel) {
    for (const bool cancel : {false, true}) {
        TempDir dir;
        const std::string pids = dir / "pids";
        OutsideProcess process;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(process.Start({kShell,
                                   {"-c", "sleep 60 & echo $! > \"$0\"; sleep 60", pids},
                                   {},
                                   cancel ? 60s : 300ms}));
        while (ReadFile(pids).find('\n') == std::string::npos)
            std::this_thread::sleep_for(5ms);
        const std::string grandchild = Trimmed(ReadFile(pids));
        ASSERT_TRUE(Alive(grandchild));
        if (cancel) {
            EXPECT_EQ(process.Poll(), OutsideState::Running);
            process.Kill();
            EXPECT_EQ(process.State(), OutsideState::Killed);
        } else {
            EXPECT_EQ(process.Wait(), OutsideState::TimedOut);
            EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
        }
        EXPECT_FALSE(process.Succeeded());
        // The grandchild is reaped by init; give it a moment to disappear.
        for (int i = 0; i < 200 && Alive(grandchild); ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_FALSE(Alive(grandchild)) << (cancel ? "cancel" : "time-out");
    }
}

TEST(OutsideProcessTest, AChildStillRunningWhenItsOwnerGoesIsKilled) {
    TempDir dir;
    const std::string pids = dir / "pids";
    {
        OutsideProcess process;
        ASSERT_TRUE(
            process.Start({kShell, {"-c", "echo $$ > \"$0\"; exec sleep 60", pids}, {}, 60s}));
        while (ReadFile(pids).find('\n') == std::string::npos)
            std::this_thread::sleep_for(5ms);
        EXPECT_TRUE(Alive(Trimmed(ReadFile(pids))));
    }
    EXPECT_FALSE(Alive(Trimmed(ReadFile(pids))));
}

// In release mode a program still running at its time-out is let go with
// what it started, and one that ends leaves what it started running; a
// cancel still kills the group.
TEST(OutsideProcessTest, InReleaseModeAProgramRunningAtItsLimitIsLetGo) {
    const struct {
        const char* name;
        const char* script;
        OutsideState state;
        bool cancel;
        bool leftRunning;
    } cases[] = {
        {"running at the limit", "echo $$ > \"$0\"; exec sleep 60", OutsideState::Released, false,
         true},
        {"ended, its child running", "sleep 60 & echo $! > \"$0\"; exit 0", OutsideState::Exited,
         false, true},
        {"cancelled", "echo $$ > \"$0\"; exec sleep 60", OutsideState::Killed, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pids = dir / "pids";
        OutsideProcess process;
        ASSERT_TRUE(process.Start({.program = kShell,
                                   .arguments = {"-c", c.script, pids},
                                   .timeout = c.cancel ? 60s : 300ms,
                                   .release = true}));
        while (ReadFile(pids).find('\n') == std::string::npos)
            std::this_thread::sleep_for(5ms);
        const std::string left = Trimmed(ReadFile(pids));
        if (c.cancel) process.Kill();
        EXPECT_EQ(c.cancel ? process.State() : process.Wait(), c.state);
        for (int i = 0; i < 200 && Alive(left) != c.leftRunning; ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(Alive(left), c.leftRunning);
        ::kill(std::stoi(left), SIGKILL);
    }
}

}  // namespace
