/*
 * Runs up to two outside programs in turn, the office converter and then the spooler, and turns
 * the launcher's results into a FilePrintOutcome. PrintFileWithProgram checks for the programs it
 * needs before it makes a work folder, then gives Spool either the original file or the converted
 * PDF.
 */
#include "import/print_file_with_program.h"

#include "import/capture_folder.h"
#include "platform/program_launcher.h"

namespace {

FilePrintOutcome OutcomeOf(platform::LaunchOutcome launched) {
    switch (launched) {
        case platform::LaunchOutcome::Succeeded:
        case platform::LaunchOutcome::Released:
            return FilePrintOutcome::Printed;
        case platform::LaunchOutcome::TimedOut:
            return FilePrintOutcome::TimedOut;
        case platform::LaunchOutcome::NotStarted:
            return FilePrintOutcome::NoProgram;
        case platform::LaunchOutcome::Failed:
            break;
    }
    return FilePrintOutcome::Failed;
}

FilePrintOutcome Spool(const FilePrintJob& job, const std::string& pdf) {
    platform::OutsideCommand command{.program = job.spooler, .timeout = job.spoolTimeout};
    // This assignment replaces the whole argument list, so it must come before the PDF is
    // appended.
    if (!job.printer.empty()) command.arguments = {"-d", job.printer};
    command.arguments.push_back(pdf);
    return OutcomeOf(platform::RunProgram(command));
}

}  // namespace

FilePrintJob FilePrintJob::Installed(std::string file, std::string printer) {
    // Looked up before `file` is moved into the job; afterwards the string could no longer be
    // relied on.
    CaptureTools tools = CaptureTools::InstalledFor(file);
    return {.file = std::move(file),
            .printer = std::move(printer),
            .spooler = platform::FindProgram("lp"),
            .tools = std::move(tools)};
}

// The converted PDF lives in a private folder of its own until the spooler
// has taken it.
FilePrintOutcome PrintFileWithProgram(const FilePrintJob& job) {
    if (job.spooler.empty()) return FilePrintOutcome::NoProgram;
    if (IsRenderedAsItIs(job.file)) return Spool(job, job.file);
    if (job.tools.officeConverter.empty()) return FilePrintOutcome::NoProgram;
    const CaptureFolder work(job.tools.tempDir);
    if (work.path().empty()) return FilePrintOutcome::Failed;
    const FilePrintOutcome converted =
        OutcomeOf(platform::RunProgram(OfficeConversion(job.tools, "pdf", work.path(), job.file)));
    // Printed means only that the conversion succeeded here, because OutcomeOf serves both steps.
    // The converter can also succeed without leaving a PDF, hence the check that follows.
    if (converted != FilePrintOutcome::Printed) return converted;
    const std::string pdf = ConvertedPdfIn(work.path());
    if (pdf.empty()) return FilePrintOutcome::Failed;
    return Spool(job, pdf);
}
