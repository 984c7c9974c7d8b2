// Printing a file through outside programs: the exact argument vectors the
// spooler and the office suite get (through a recording launcher), what a
// missing, failing or hanging program comes to, and a real program that
// hangs past its time-out.
#include "import/print_file_with_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "platform/program_launcher.h"
#include "tests/support/test_environment.h"

namespace {

using namespace std::chrono_literals;
using platform::LaunchOutcome;
using testing_support::TempDir;

// Records each command line and answers in turn from `answers` (then
// Succeeded); a conversion that succeeds leaves `made` in its output folder
// when `made` is set.
class RecordingLauncher final : public platform::ProgramLauncher {
public:
    // Works in a fixed order: record the command, pick the answer, then act out the conversion.
    // Recording comes first because the answer is looked up by the number of commands seen so far.
    LaunchOutcome Run(const platform::OutsideCommand& command) override {
        std::vector<std::string> line{command.program};
        line.insert(line.end(), command.arguments.begin(), command.arguments.end());
        commands.push_back(line);
        timeouts.push_back(command.timeout);
        // The current command is already in `commands`, so its index is size() - 1. With answers =
        // {Failed}, the first call gets answers[0] and a second call, with size 2 against 1
        // answer, falls back to Succeeded.
        const LaunchOutcome answer = answers.size() >= commands.size()
                                         ? answers[commands.size() - 1]
                                         : LaunchOutcome::Succeeded;
        // Only the office command line carries "--outdir", so this search is what tells a
        // conversion from a spooler call.
        const auto outdir =
            std::find(command.arguments.begin(), command.arguments.end(), "--outdir");
        if (answer == LaunchOutcome::Succeeded && !made.empty() &&
            outdir != command.arguments.end()) {
            // Reads the argument after "--outdir", so the flag must never come last. The stream
            // creates no folders: the PDF appears only if the code under test made the folder
            // before launching the converter.
            outputFolder = *(outdir + 1);
            std::ofstream(outputFolder + "/" + made) << "%PDF-1.4\n";
        }
        return answer;
    }

    std::vector<std::vector<std::string>> commands;
    std::vector<std::chrono::milliseconds> timeouts;
    std::vector<LaunchOutcome> answers;
    // Has the stem of the file that the conversion test prints, "表.xls", because that test expects
    // the spooler to be given a PDF of this name.
    std::string made = "表.pdf";
    // Kept because the code under test picks the folder's name, which a test can learn only from
    // the command line.
    std::string outputFolder;
};

class PrintFileWithProgramTest : public ::testing::Test {
protected:
    // The body runs after `dir` and `temp` are initialised, in that order of declaration, so
    // `temp` can be built from `dir`. The time-outs of `job` are left alone, which lets the tests
    // check their defaults.
    PrintFileWithProgramTest() {
        ::mkdir(temp.c_str(), 0700);
        job.printer = "事務所";
        job.spooler = "/usr/bin/lp";
        job.tools.officeConverter = "/opt/office/soffice";
        job.tools.officeProfile = dir / "profile";
        job.tools.tempDir = temp;
    }

    // The recording launcher is installed just for this call. A test that wants a real process
    // calls PrintFileWithProgram itself.
    FilePrintOutcome Print(const std::string& file) {
        job.file = file;
        const platform::ScopedProgramLauncher installed(launcher);
        return PrintFileWithProgram(job);
    }

    TempDir dir;
    const std::string temp = dir / "tmp";
    FilePrintJob job;
    RecordingLauncher launcher;
};

// Covers an upper-case extension, a space and a non-ASCII name, each passed as one unquoted
// argument. With the printer name cleared, "-d" has to vanish together with its value.
TEST_F(PrintFileWithProgramTest, APdfGoesToTheSpoolerAsItIs) {
    EXPECT_EQ(Print("/docs/本 1.PDF"), FilePrintOutcome::Printed);
    job.printer.clear();
    EXPECT_EQ(Print("/docs/-x.pdf"), FilePrintOutcome::Printed);
    EXPECT_EQ(launcher.commands, (std::vector<std::vector<std::string>>{
                                     {"/usr/bin/lp", "-d", "事務所", "/docs/本 1.PDF"},
                                     {"/usr/bin/lp", "/docs/-x.pdf"}}));
    EXPECT_EQ(launcher.timeouts.front(), 30s);
}

// The office suite converts into a private folder of the temporary folder,
// which is gone once the spooler has taken the PDF.
TEST_F(PrintFileWithProgramTest, AnOfficeFileIsConvertedThenSpooled) {
    EXPECT_EQ(Print("/docs/表.xls"), FilePrintOutcome::Printed);
    ASSERT_EQ(launcher.commands.size(), 2u);
    // Copied now, since the work folder's name is needed for both command lines and for the check
    // that the folder is gone.
    const std::string work = launcher.outputFolder;
    // FolderOf keeps the closing slash, hence the "/" added to `temp`.
    EXPECT_EQ(platform::FolderOf(work), temp + "/");
    EXPECT_EQ(launcher.commands[0],
              (std::vector<std::string>{
                  "/opt/office/soffice", "--headless", "--norestore", "--nolockcheck", "--nologo",
                  "--nodefault", "-env:UserInstallation=" + platform::FileUrl(dir / "profile"),
                  "--convert-to", "pdf", "--outdir", work, "/docs/表.xls"}));
    EXPECT_EQ(launcher.commands[1],
              (std::vector<std::string>{"/usr/bin/lp", "-d", "事務所", work + "/表.pdf"}));
    EXPECT_EQ(launcher.timeouts[0], 120s);
    EXPECT_FALSE(std::filesystem::exists(work));
}

TEST_F(PrintFileWithProgramTest, MissingFailingAndHangingProgramsAreTold) {
    using enum FilePrintOutcome;
    const LaunchOutcome ok = LaunchOutcome::Succeeded;
    const struct {
        const char* name;
        std::string file;
        std::string missing;  // "lp", "office" or none
        LaunchOutcome first;  // the first program's answer
        FilePrintOutcome outcome;
        // How many launches are expected. 0 means the lack of a program is noticed before anything
        // starts: an office file without a spooler is not even converted.
        std::size_t commands;
    } cases[] = {
        {"no spooler", "/d/a.pdf", "lp", ok, NoProgram, 0},
        {"no spooler, office file", "/d/a.doc", "lp", ok, NoProgram, 0},
        {"no office suite", "/d/a.doc", "office", ok, NoProgram, 0},
        {"spooler not startable", "/d/a.pdf", "", LaunchOutcome::NotStarted, NoProgram, 1},
        {"spooler fails", "/d/a.pdf", "", LaunchOutcome::Failed, Failed, 1},
        {"spooler hangs", "/d/a.pdf", "", LaunchOutcome::TimedOut, TimedOut, 1},
        {"conversion hangs", "/d/a.xls", "", LaunchOutcome::TimedOut, TimedOut, 1},
        {"conversion fails", "/d/a.xls", "", LaunchOutcome::Failed, Failed, 1},
    };
    for (const auto& c : cases) {
        // A fresh launcher for each case; commands left from the case before would shift the index
        // into `answers` and spoil the count.
        launcher = RecordingLauncher();
        launcher.answers = {c.first};
        job.spooler = c.missing == "lp" ? "" : "/usr/bin/lp";
        job.tools.officeConverter = c.missing == "office" ? "" : "/opt/office/soffice";
        EXPECT_EQ(Print(c.file), c.outcome) << c.name;
        EXPECT_EQ(launcher.commands.size(), c.commands) << c.name;
    }
    // The converter reports success here but leaves no file, so success alone must not lead to a
    // spooler call: the outcome is Failed after one command.
    launcher = RecordingLauncher();
    launcher.made.clear();
    EXPECT_EQ(Print("/d/a.xls"), Failed) << "the conversion made no PDF";
    EXPECT_EQ(launcher.commands.size(), 1u);
    // The failed and timed-out conversions above used the same temporary folder, so this covers
    // their clean-up as well.
    EXPECT_TRUE(std::filesystem::is_empty(temp)) << "no work folder left behind";
}

// A real spooler that never ends is killed at its time-out.
TEST_F(PrintFileWithProgramTest, AHangingProgramIsKilledAtItsTimeOut) {
    const std::string hanging = dir / "hang";
    // `exec` makes the sleep take over the shell's process, so killing the started process ends
    // the sleep too. The temporary stream closes at the end of the statement, before the script is
    // run.
    std::ofstream(hanging) << "#!/bin/sh\nexec sleep 60\n";
    ::chmod(hanging.c_str(), 0755);
    job.spooler = hanging;
    job.spoolTimeout = 300ms;
    job.file = "/d/a.pdf";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PrintFileWithProgram(job), FilePrintOutcome::TimedOut);
    // The bound lies far above the 300 ms time-out, to allow for a slow machine, and far below the
    // 60 s sleep, so waiting for the script to end would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // A path that is set but leads to no file must come to the same outcome as an empty one.
    job.spooler = dir / "missing";
    EXPECT_EQ(PrintFileWithProgram(job), FilePrintOutcome::NoProgram);
}

}  // namespace
