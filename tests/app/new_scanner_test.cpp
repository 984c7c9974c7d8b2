// The gateway to the scanner front-end library over a stand-in library that
// records its calls: the arguments of each scan, and what a missing or
// incomplete library does.
#include "app/new_scanner.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QWidget>

#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

// The calls the stand-in loaded at `path` has recorded.
std::vector<std::string> CallsOf(const char* path) {
    void* library = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return {};
    const auto calls = reinterpret_cast<const char* (*)()>(::dlsym(library, "FakeScanFrontCalls"));
    std::vector<std::string> lines = testing_support::Lines(calls());
    ::dlclose(library);
    return lines;
}

TEST(NewScannerTest, ScansPassTheirModeLimitAndWindowsToTheLibrary) {
    testing_support::EnsureApplication();
    const testing_support::RecordingPrompterScope prompts;
    QWidget owner;
    QWidget host;
    {
        CNewScanner scanner(FAKE_SCAN_FRONT);
        EXPECT_EQ(scanner.Unavailable(), "");
        EXPECT_TRUE(scanner.Scan(owner, &host, 499));
        EXPECT_TRUE(scanner.HotScan(owner, nullptr, 3));
        EXPECT_EQ(scanner.SelectScanner(owner), 0);
        scanner.ClearHotButtonState();
        scanner.SetWorkFolder("/work/scantmp/");
        EXPECT_EQ(scanner.SetScanTypeOption(2, 0x40, 1), 0u);
        scanner.AbortTwain(1);
        scanner.CloseTwain();
        EXPECT_EQ(CallsOf(FAKE_SCAN_FRONT),
                  (std::vector<std::string>{
                      "SetScanPageLimitAPI 499", "ReadScannerAPI owner parent -1 15",
                      "SetScanPageLimitAPI 3", "ReadScannerAPI owner none -220 15",
                      "SetScannerDlgAPI four places", "LockedSourceOfTwainPortDLL",
                      "SetTwainPortWorkTempDir /work/scantmp/", "SetScanTypeOption 2 64 1",
                      "AbortTwain 1", "CloseTwain"}));
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// Without the library, or with a library that lacks a name, set-up does
// nothing and every scan command tells why instead of scanning.
TEST(NewScannerTest, AMissingOrIncompleteLibraryIsToldByTheScanCommands) {
    testing_support::EnsureApplication();
    const testing_support::TempDir dir;
    const struct {
        const char* name;
        std::string path;
        std::string told;  // the start of the message
    } cases[] = {
        {"missing", dir / "libScanFront.so",
         "スキャナ制御ライブラリを読み込めませんでした。\n" + dir / "libScanFront.so"},
        {"incomplete", FAKE_SCAN_FRONT_WITHOUT_CLOSE,
         "スキャナ制御ライブラリに CloseTwain がありません。\n" +
             std::string(FAKE_SCAN_FRONT_WITHOUT_CLOSE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::RecordingPrompterScope prompts;
        QWidget owner;
        CNewScanner scanner(c.path);
        EXPECT_TRUE(scanner.Unavailable().starts_with(c.told)) << scanner.Unavailable();
        EXPECT_EQ(scanner.ClearHotButtonState(), 0);
        EXPECT_EQ(scanner.SetWorkFolder("/work/scantmp/"), 0);
        EXPECT_FALSE(scanner.Scan(owner, nullptr, 10));
        EXPECT_FALSE(scanner.HotScan(owner, nullptr, 10));
        EXPECT_EQ(scanner.SelectScanner(owner), 0);
        EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>(3, scanner.Unavailable()));
        EXPECT_TRUE(CallsOf(FAKE_SCAN_FRONT_WITHOUT_CLOSE).empty());
    }
}

TEST(NewScannerTest, TheLibraryIsLookedForInTheLibFolderBesideTheProgramsFolder) {
    EXPECT_EQ(CNewScanner::LibraryPath("/opt/mb/bin/mortenab"), "/opt/mb/lib/libScanFront.so");
}

}  // namespace
