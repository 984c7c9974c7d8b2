// The TWAIN library's page reads over the SANE manager and its test backend:
// the feeder's pages, the backend's quirks and the read failures it injects
// end with the library's results, and after each the manager is unloaded and
// a source opens again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/twaindsm/library_fixture.h"

namespace {

using twainport::kReadNative;
using twainport::kReadRowExactPreview;

// Reads without the source's dialog: memory strips, or the native image.
constexpr unsigned kMemory = kReadRowExactPreview;
constexpr unsigned kNative = kReadRowExactPreview | kReadNative;

const char kTransferFailed[] = "ｽｷｬﾝ中にｴﾗｰが発生しました";

using LibraryOverSaneTest = twaindsm_test::LibraryTest;

// The source closes, the manager is unloaded, and the source opens again.
void ExpectClosedAndOpenableAgain(twainport::TwainConnection& connection, void* parent) {
    EXPECT_EQ(twainport::CloseTwain(connection), 1);
    EXPECT_FALSE(connection.managerOpen());
    EXPECT_EQ(twainport::OpenTwain(connection, parent, twaindsm_test::kTestSource.c_str()), 1);
    EXPECT_EQ(twainport::CloseTwain(connection), 1);
    EXPECT_FALSE(connection.managerOpen());
}

TEST_F(LibraryOverSaneTest, TenFeederPagesComeAsMorePagesThenTheLast) {
    Open();
    ASSERT_EQ(twainport::SetTwainADF(connection_, 1, 0), 1);
    std::vector<int> results;
    for (int read = 0; read < 12; ++read) {
        results.push_back(Read(kMemory));
        if (results.back() != 2) break;
        ASSERT_TRUE(Page().has_value());
        EXPECT_EQ(Page()->height, 100);
    }
    EXPECT_EQ(results, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 1}));
    ExpectClosedAndOpenableAgain(connection_, &window_);
}

TEST_F(LibraryOverSaneTest, BackendQuirksStillEndWithAWholePage) {
    struct Case {
        const char* name;
        std::string conf;
        int colorType;
        unsigned flags;
        int width;
        int height;
    };
    // The memory transfer keeps the page within the frame set (224 columns
    // rounded up from 200 with the margin, 110 rows); the native image is
    // whatever the source scanned.
    const std::vector<Case> cases = {
        {"a hand scanner's unknown length, by strips", "hand-scanner true\n", 2, kMemory, 224, 110},
        {"a hand scanner's unknown length, native", "hand-scanner true\n", 2, kNative, 1100, 1700},
        {"reads of one byte", "read-limit true\nread-limit-size 1\n", 1, kMemory, 200, 100},
        {"three passes", "three-pass true\n", 8, kMemory, 200, 100},
        {"three passes, native", "three-pass true\n", 8, kNative, 200, 100},
        {"lines longer than their pixels", "ppl-loss 3\n", 2, kMemory, 197, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseBackend(c.conf);
        Open(c.colorType);
        EXPECT_EQ(Read(c.flags), 1);
        ASSERT_TRUE(Page().has_value());
        EXPECT_EQ(Page()->width, c.width);
        EXPECT_EQ(Page()->height, c.height);
        EXPECT_TRUE(prompts_.prompter.texts().empty());
        ExpectClosedAndOpenableAgain(connection_, &window_);
    }
}

// One read with the failure the backend injects, in a child process that the
// next test starts (skipped when run on its own).
struct InjectedRead {
    const char* status;  // the backend's read-status-code
    unsigned flags;
    int result;
    const char* message;  // "" for none
};

TEST_F(LibraryOverSaneTest, ChildReadsWithAnInjectedStatus) {
    const char* status = std::getenv("MB_INJECTED_STATUS");
    if (status == nullptr) GTEST_SKIP() << "run by InjectedReadStatusesEndWithTheLibrarysResults";
    UseBackend(std::string("read-status-code ") + status + "\n");
    Open();
    EXPECT_EQ(Read(static_cast<unsigned>(std::atoi(std::getenv("MB_INJECTED_FLAGS")))),
              std::atoi(std::getenv("MB_INJECTED_RESULT")));
    const std::string message = std::getenv("MB_INJECTED_MESSAGE");
    EXPECT_EQ(prompts_.prompter.texts(),
              message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
    EXPECT_EQ(dib_, nullptr) << "no page is handed over";
    ExpectClosedAndOpenableAgain(connection_, &window_);
}

// Runs the child test with the case in its environment; its exit status, or
// none when it did not end within the bound (it is then killed).
std::optional<int> RunChild(const InjectedRead& c, std::string& output) {
    testing_support::TempDir folder;
    const std::string log = folder / "child.log";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    environment.push_back(std::string("MB_INJECTED_STATUS=") + c.status);
    environment.push_back("MB_INJECTED_FLAGS=" + std::to_string(c.flags));
    environment.push_back("MB_INJECTED_RESULT=" + std::to_string(c.result));
    environment.push_back(std::string("MB_INJECTED_MESSAGE=") + c.message);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=LibraryOverSaneTest.ChildReadsWithAnInjectedStatus";
    char* argv[] = {program.data(), filter.data(), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    std::optional<int> exitStatus;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!exitStatus && std::chrono::steady_clock::now() < bound) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (!exitStatus) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    output = testing_support::ReadFile(log);
    return exitStatus;
}

// The test backend's reader thread can deadlock when a scan is cancelled
// while the thread starts or frees its buffer, as a read failure makes the
// manager do at once. Each case runs in a child process that is killed when
// it does not end, and run again; an answer once it ends is the verdict.
TEST(InjectedReadStatusTest, InjectedReadStatusesEndWithTheLibrarysResults) {
    const std::vector<InjectedRead> cases = {
        {"SANE_STATUS_CANCELLED", kMemory, -1, ""},
        {"SANE_STATUS_CANCELLED", kNative, -1, ""},
        {"SANE_STATUS_JAMMED", kMemory, 0, kTransferFailed},
        {"SANE_STATUS_IO_ERROR", kNative, 0, kTransferFailed},
        {"SANE_STATUS_NO_DOCS", kMemory, 0, kTransferFailed},
        {"SANE_STATUS_COVER_OPEN", kNative, 0, kTransferFailed},
    };
    for (const InjectedRead& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.flags == kNative ? " native" : " by strips"));
        std::string output;
        std::optional<int> status;
        for (int attempt = 0; attempt < 3 && !status; ++attempt)
            status = RunChild(c, output);
        ASSERT_TRUE(status.has_value()) << "the child never ended:\n" << output;
        EXPECT_EQ(*status, 0) << output;
    }
}

// A device the manager listed is registered with the state its capability
// answers describe: the settings alone answer the source test, a probe of
// the open device agrees with them, and a scan follows as usual.
TEST_F(LibraryOverSaneTest, TheManagersRegistrationAnswersTheSourceTestAsAProbeWould) {
    void* list = nullptr;
    ASSERT_GT(twainport::GetTwainSource(connection_, &window_, &list), 0);
    GlobalBlockFree(list);
    const auto saved = twainport::SavedTestStates::InSettingsFolder();
    const char* source = twaindsm_test::kTestSource.c_str();
    twainport::TwainTestState registered{};
    ASSERT_EQ(twainport::TestTwain(connection_, saved, &window_, source, &registered, 2), 1);
    ASSERT_EQ(twainport::OpenTwain(connection_, &window_, source), 1);
    twainport::TwainTestState probed{};
    ASSERT_EQ(twainport::TestTwain(connection_, saved, &window_, source, &probed, 3), 1);
    EXPECT_EQ(probed.resolution.maximum, registered.resolution.maximum);
    EXPECT_EQ(probed.resolution.minimum, registered.resolution.minimum);
    EXPECT_EQ(probed.resolution.step, registered.resolution.step);
    EXPECT_EQ(probed.areaLeft, registered.areaLeft);
    EXPECT_EQ(probed.areaTop, registered.areaTop);
    EXPECT_EQ(probed.areaRight, registered.areaRight);
    EXPECT_EQ(probed.areaBottom, registered.areaBottom);
    EXPECT_GT(probed.areaRight, 0);
    EXPECT_EQ(probed.unsupportedPixelTypes, registered.unsupportedPixelTypes);
    constexpr std::uint32_t kAdjustments =
        twainport::kNoBrightness | twainport::kNoContrast | twainport::kNoThreshold;
    EXPECT_EQ(probed.flags4 & kAdjustments, registered.flags4 & kAdjustments);

    ASSERT_EQ(twainport::SetTwainColorType(connection_, 2), 1);
    ASSERT_EQ(twainport::SetTwainDPI(connection_, 254), 1);
    ASSERT_EQ(twainport::SetTwainLayout(connection_, {0, 0, 200, 100}), 1);
    EXPECT_EQ(Read(kMemory), 1);
    ASSERT_TRUE(Page().has_value());
    EXPECT_EQ(Page()->width, 200);
    EXPECT_EQ(twainport::CloseTwain(connection_), 1);
    EXPECT_TRUE(prompts_.prompter.texts().empty());
}

}  // namespace
