// The text of office documents through the office suite, here a fake one:
// the filter each kind is converted with, the document's path reaching the
// suite as one argument whatever it holds, the byte-order mark dropped, and
// no text (the old text file left alone) after a failing, silent, hanging
// or cancelled run, whose whole process group is gone afterwards.
#include "search/text_extractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/search/fake_office.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::Lines;

using namespace std::chrono_literals;
using search::ExtractResult;
using search::TextExtractor;
using search::TextExtractorSetup;
using testing_support::FakeOffice;
using testing_support::MakeFakeOffice;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Gives the suite a profile and a temporary folder of their own below the test's folder, so a test
// can look for leftovers in "tmp" alone. The time-out and the cancel check keep their defaults
// until a test sets them.
TextExtractorSetup SetupFor(const TempDir& dir, const FakeOffice& fake) {
    std::filesystem::create_directories(dir / "profile");
    std::filesystem::create_directories(dir / "tmp");
    TextExtractorSetup setup;
    setup.tools.officeConverter = fake.program;
    setup.tools.officeProfile = dir / "profile";
    setup.tools.tempDir = dir / "tmp";
    return setup;
}

// True once the process is gone or only waits to be reaped.
bool Ended(int pid) {
    // The suite's background child is no child of the test and cannot be waited for, so its state
    // is polled: 500 tries 10 ms apart, about five seconds, before it counts as still running.
    for (int tries = 0; tries < 500; ++tries) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        // The state letter follows the program name, which stands in parentheses and may hold a
        // ")" itself, hence the search from the end. In "123 (sleep) Z" the last ")" is at 10 and
        // the state at 12.
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && line.compare(close + 2, 1, "Z") == 0) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(TextExtractorTest, EachKindIsConvertedWithItsFilterAndThePathIntact) {
    struct Case {
        std::string extension;
        std::string filter;  // empty: not handed to the suite
    };
    const std::string writer = "txt:Text (encoded):UTF8";
    const std::string calc = "csv:Text - txt - csv (StarCalc):44,34,76";
    // The extension passed in chooses the filter, in any mix of cases, and not the document's
    // name: the path below ends in ".doc" in every row, yet "ppt", "txt" and the empty extension
    // are refused.
    const std::vector<Case> cases = {
        {"doc", writer}, {"DOCX", writer}, {"rtf", writer}, {"Odt", writer}, {"xls", calc},
        {"XlsX", calc},  {"ods", calc},    {"ppt", ""},     {"txt", ""},     {"", ""},
    };
    TempDir dir;
    const FakeOffice fake = MakeFakeOffice(dir, "exit 0");
    const TextExtractor extractor(SetupFor(dir, fake));
    // Blanks, both kinds of quotes, Japanese characters and a file name beginning with "-" would
    // each show a path that was split or went through a shell unquoted.
    const std::string document = dir / "a b 'c' \"d\" 日本/-報告 書.doc";
    WriteFile(document, "document");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        // The arguments recorded for the row before would otherwise pass for this row's, and a
        // refused kind could not be told from one that was started.
        std::filesystem::remove(fake.arguments);
        const ExtractResult result = extractor.Extract(document, c.extension, dir / "text.txt");
        if (c.filter.empty()) {
            EXPECT_EQ(result, ExtractResult::UnknownKind);
            EXPECT_FALSE(std::filesystem::exists(fake.arguments));
            continue;
        }
        EXPECT_EQ(result, ExtractResult::Failed);  // it wrote nothing
        const std::vector<std::string> arguments = Lines(ReadFile(fake.arguments));
        ASSERT_GE(arguments.size(), 4u);
        EXPECT_EQ(arguments.back(), document);
        const auto convert = std::ranges::find(arguments, "--convert-to");
        ASSERT_NE(convert, arguments.end());
        EXPECT_EQ(*(convert + 1), c.filter);
        EXPECT_EQ(std::ranges::count(arguments, "--headless"), 1);
    }
}

TEST(TextExtractorTest, OnlyAWholeRunWithUtf8OutputGivesText) {
    struct Case {
        const char* name;
        std::string commands;
        ExtractResult result;
        std::string text;  // the text file afterwards
    };
    // The doubled backslashes leave the octal escapes to the shell's printf, which writes the raw
    // bytes: \357\273\277 is the UTF-8 byte-order mark, and \377 occurs in no valid UTF-8.
    const std::vector<Case> cases = {
        {"byte-order mark dropped", "printf '\\357\\273\\277報告書の本文' > \"$out/x.txt\"",
         ExtractResult::Written, "報告書の本文"},
        {"no mark", "printf 'plain' > \"$out/x.txt\"", ExtractResult::Written, "plain"},
        {"non-zero exit with output", "printf '報告書' > \"$out/x.txt\"; exit 3",
         ExtractResult::Failed, "old"},
        {"no output", "exit 0", ExtractResult::Failed, "old"},
        {"invalid UTF-8", "printf 'ab\\377\\376' > \"$out/x.txt\"", ExtractResult::Failed, "old"},
        {"killed by a signal", "kill -9 $$", ExtractResult::Failed, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const TextExtractor extractor(SetupFor(dir, MakeFakeOffice(dir, c.commands)));
        WriteFile(dir / "d.docx", "document");
        // The earlier text shows whether a run touched the file: a failed run has to leave "old"
        // in place, even if the suite wrote output before its non-zero exit.
        WriteFile(dir / "text.txt", "old");
        EXPECT_EQ(extractor.Extract(dir / "d.docx", "docx", dir / "text.txt"), c.result);
        EXPECT_EQ(ReadFile(dir / "text.txt"), c.text);
        // The temporary folder has to be empty after failed runs as well as after successful ones.
        EXPECT_TRUE(testing_support::SortedNames(dir / "tmp").empty());
    }
}

TEST(TextExtractorTest, AHangingSuiteIsKilledWithItsGroupAtItsTimeOutOrOnCancel) {
    struct Case {
        const char* name;
        std::chrono::milliseconds timeout;
        int cancelAfter;  // cancel checks answered false first; -1: never cancel
        ExtractResult result;
    };
    const std::vector<Case> cases = {
        {"time-out", 300ms, -1, ExtractResult::TimedOut},
        {"cancel", 60s, 3, ExtractResult::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pids = dir / "pids";
        // The script starts a sleeping child, writes the child's number and then its own to a
        // ".tmp" file, and renames that, so "pids" never appears half written. The wait keeps the
        // shell itself hanging.
        TextExtractorSetup setup =
            SetupFor(dir, MakeFakeOffice(dir, "sleep 60 &\necho $! > '" + pids +
                                                  ".tmp'\necho $$ >> '" + pids + ".tmp'\nmv '" +
                                                  pids + ".tmp' '" + pids + "'\nwait"));
        setup.tools.convertTimeout = c.timeout;
        int checks = 0;
        setup.cancelled = [&] {
            // Not before both processes are known.
            if (!std::filesystem::exists(pids)) return false;
            // With cancelAfter 3 the first three counted checks answer false and the fourth true.
            // With -1 the left side is already false, so only the time-out can end the run.
            return c.cancelAfter >= 0 && ++checks > c.cancelAfter;
        };
        WriteFile(dir / "d.doc", "document");
        WriteFile(dir / "text.txt", "old");
        EXPECT_EQ(TextExtractor(setup).Extract(dir / "d.doc", "doc", dir / "text.txt"), c.result);
        EXPECT_EQ(ReadFile(dir / "text.txt"), "old");
        const std::vector<std::string> started = Lines(ReadFile(pids));
        ASSERT_EQ(started.size(), 2u);
        // Killing only the shell would leave its child asleep for 60 seconds, far longer than
        // Ended waits, so the child's line fails unless the whole group was killed.
        for (const std::string& pid : started)
            EXPECT_TRUE(Ended(std::stoi(pid))) << pid;
    }
}

TEST(TextExtractorTest, WithoutTheSuiteThereIsNoText) {
    TempDir dir;
    TextExtractorSetup setup = SetupFor(dir, MakeFakeOffice(dir, "exit 0"));
    // An empty program path is what makes the suite count as not installed. The extension is a
    // known one, so the result cannot come from the kind.
    setup.tools.officeConverter.clear();
    WriteFile(dir / "d.doc", "document");
    EXPECT_EQ(TextExtractor(setup).Extract(dir / "d.doc", "doc", dir / "text.txt"),
              ExtractResult::NotInstalled);
    EXPECT_FALSE(std::filesystem::exists(dir / "text.txt"));
}

}  // namespace
