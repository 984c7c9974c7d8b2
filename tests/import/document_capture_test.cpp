// The capture of a document's first page for its thumbnail: a PDF rendered
// by pdftoppm, an office file turned into a PDF by LibreOffice first, each an
// outside process with a time-out; the capture dialog's results, alone and
// kept up for a run of documents; nothing left behind by a failure, a
// time-out or a cancel.
#include "import/document_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/core/app_folders.h"
#include "app/core/work_folders.h"
#include "import/capture_dialog_run.h"
#include "import/dlg_printer_capture.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "tests/support/qt_application.h"
#include "tests/support/test_environment.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SortedNames;
using testing_support::TempDir;
using testing_support::WriteFile;

// An A4 PDF of `pages` pages, each with its number written large.
void WritePdf(const std::string& path, int pages) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        QFont font = painter.font();
        font.setPointSize(72);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 2000, 1000), Qt::AlignCenter, QString::number(page));
    }
}

// A renderer that never ends.
std::string HangingProgram(const TempDir& dir) {
    const std::string program = dir / "hang";
    WriteFile(program, "#!/bin/sh\nexec sleep 60\n");
    ::chmod(program.c_str(), 0755);
    return program;
}

// A renderer that makes the asked page at once (an empty file under the
// name pdftoppm gives it) and ends.
std::string QuickProgram(const TempDir& dir) {
    const std::string program = dir / "quick";
    WriteFile(program, "#!/bin/sh\nfor last; do :; done\n: > \"$last.tif\"\n");
    ::chmod(program.c_str(), 0755);
    return program;
}

class DocumentCaptureTest : public ::testing::Test {
protected:
    DocumentCaptureTest() {
        testing_support::EnsureApplication();
        tools.officeProfile = dir / "profile";
        ::mkdir(output.c_str(), 0700);
    }

    TempDir dir;
    const std::string output = dir / "out/";
    CaptureTools tools = CaptureTools::Installed();
};

TEST_F(DocumentCaptureTest, APdfsFirstPageIsRenderedAtTheAskedResolution) {
    ASSERT_FALSE(tools.pdfRenderer.empty()) << "pdftoppm (poppler-utils) is not installed";
    WritePdf(dir / "two pages.pdf", 2);
    // 120 dpi is no capture resolution: the page comes at 100 dpi.
    for (const int dpi : {100, 200, 120}) {
        EXPECT_EQ(RunCapture({dir / "two pages.pdf", output, 1, dpi}, tools), 1) << dpi;
        EXPECT_EQ(SortedNames(output), std::vector<std::string>{CapturedPageName(1)});
        imaging::ImagingControl control;
        ASSERT_EQ(control.Load(platform::JoinPath(output, CapturedPageName(1)), 0, 1, 1),
                  imaging::kStatusOk);
        const int expected = dpi == 120 ? 100 : dpi;
        EXPECT_EQ(control.GetBitmapXRes(), expected);
        // An A4 page: 8.27 x 11.69 inches.
        EXPECT_NEAR(control.GetBitmapWidth(), 8.27 * expected, 2);
        EXPECT_NEAR(control.GetBitmapHeight(), 11.69 * expected, 2);
        ::unlink(platform::JoinPath(output, CapturedPageName(1)).c_str());
    }
    EXPECT_EQ(RunCapture({dir / "two pages.pdf", output, 5, 100}, tools), 1);
    EXPECT_EQ(SortedNames(output),
              (std::vector<std::string>{CapturedPageName(1), CapturedPageName(2)}));
}

TEST_F(DocumentCaptureTest, AnOfficeDocumentIsConvertedByLibreOfficeThenRendered) {
    if (tools.officeConverter.empty()) GTEST_SKIP() << "LibreOffice is not installed";
    // A real Word document, made by LibreOffice from a text file.
    WriteFile(dir / "letter.txt", "お世話になっております。\nThe first page.\n");
    platform::OutsideProcess make;
    ASSERT_TRUE(make.Start({tools.officeConverter,
                            {"--headless", "-env:UserInstallation=file://" + dir / "maker",
                             "--convert-to", "doc", "--outdir", dir.path(), dir / "letter.txt"},
                            dir / "maker",
                            120s}));
    ASSERT_TRUE(make.Wait() == platform::OutsideState::Exited && make.Succeeded());
    ASSERT_EQ(testing_support::ReadFile(dir / "letter.doc").substr(0, 4), "\xD0\xCF\x11\xE0");

    EXPECT_EQ(RunCapture({dir / "letter.doc", output, 1, 100}, tools), 1);
    EXPECT_EQ(SortedNames(output), std::vector<std::string>{CapturedPageName(1)});
    imaging::ImagingControl control;
    EXPECT_EQ(control.Load(platform::JoinPath(output, CapturedPageName(1)), 0, 1, 1),
              imaging::kStatusOk);
    EXPECT_GT(control.GetBitmapWidth(), 700);
}

// LibreOffice is looked for on PATH first, then in the folder it installs
// itself in, where a PATH without it still finds it.
TEST_F(DocumentCaptureTest, LibreOfficeMissingFromThePathIsFoundWhereItIsInstalled) {
    const std::string installed = "/usr/lib/libreoffice/program/soffice";
    if (::access(installed.c_str(), X_OK) != 0) GTEST_SKIP() << "LibreOffice is not installed";
    WriteFile(dir / "bin/soffice", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((dir / "bin/soffice").c_str(), 0755), 0);
    const std::string savedPath = std::getenv("PATH");
    ::setenv("PATH", (dir / "bin").c_str(), 1);
    EXPECT_EQ(CaptureTools::Installed().officeConverter, dir / "bin/soffice");
    ::setenv("PATH", (dir / "nothing").c_str(), 1);
    EXPECT_EQ(CaptureTools::Installed().officeConverter, installed);
    ::setenv("PATH", savedPath.c_str(), 1);
}

// Both outside programs get the program's private temporary folder as
// TMPDIR, not the temporary folder every other user's program shares.
TEST_F(DocumentCaptureTest, TheOutsideProgramsGetTheProgramsPrivateTemporaryFolder) {
    ASSERT_TRUE(InitAppFolders(dir / "bin/mortenab"));
    const CaptureTools installed = CaptureTools::InstalledFor("report.doc");
    ASSERT_FALSE(GetTempDir().empty());
    EXPECT_EQ(installed.tempDir, GetTempDir());
    const std::string seen = dir / "seen";
    CaptureTools fake = installed;
    fake.officeConverter = dir / "convert";
    fake.pdfRenderer = dir / "render";
    WriteFile(fake.officeConverter, "#!/bin/sh\nprintf '%s\\n' \"$TMPDIR\" >> '" + seen +
                                        "'\nwhile [ \"$1\" != --outdir ]; do shift; done\n"
                                        ": > \"$2/report.pdf\"\n");
    WriteFile(fake.pdfRenderer, "#!/bin/sh\nprintf '%s\\n' \"$TMPDIR\" >> '" + seen +
                                    "'\nfor last; do :; done\n: > \"$last.tif\"\n");
    ::chmod(fake.officeConverter.c_str(), 0755);
    ::chmod(fake.pdfRenderer.c_str(), 0755);
    WriteFile(dir / "report.doc", "a document");

    EXPECT_EQ(RunCapture({dir / "report.doc", output, 1, 100}, fake), 1);
    EXPECT_EQ(testing_support::ReadFile(seen), GetTempDir() + "\n" + GetTempDir() + "\n");
}

// Nothing installed, a renderer that fails, a renderer that hangs, and a
// cancel: each gives 2 and leaves the output folder as it was.
TEST_F(DocumentCaptureTest, FailuresTimeOutsAndCancelsGiveNothingAndLeaveNothing) {
    WritePdf(dir / "good.pdf", 1);
    WriteFile(dir / "broken.pdf", "%PDF-1.4\nnot really\n");
    WriteFile(dir / "report.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 not a document");

    CaptureTools none = tools;
    none.pdfRenderer.clear();
    none.officeConverter.clear();
    EXPECT_EQ(RunCapture({dir / "good.pdf", output, 1, 100}, none), 2);
    EXPECT_EQ(RunCapture({dir / "report.doc", output, 1, 100}, none), 2);

    if (!tools.pdfRenderer.empty()) {
        EXPECT_EQ(RunCapture({dir / "broken.pdf", output, 1, 100}, tools), 2);
    }

    CaptureTools hanging = tools;
    hanging.pdfRenderer = HangingProgram(dir);
    hanging.renderTimeout = 300ms;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunCapture({dir / "good.pdf", output, 1, 100}, hanging), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);

    hanging.renderTimeout = 60s;
    DocumentCapture capture(hanging);
    ASSERT_TRUE(capture.Start({dir / "good.pdf", output, 1, 100}));
    EXPECT_EQ(capture.Poll(), DocumentCapture::State::Running);
    capture.Cancel();
    EXPECT_EQ(capture.GetState(), DocumentCapture::State::Failed);

    EXPECT_TRUE(SortedNames(output).empty()) << SortedNames(output).front();
}

// The dialog: with nothing to run it ends with 2 as it opens; Cancel during
// a capture ends it with 2.
TEST_F(DocumentCaptureTest, TheDialogEndsWithTwoWithoutARendererOrOnCancel) {
    WritePdf(dir / "good.pdf", 1);
    CaptureTools none = tools;
    none.pdfRenderer.clear();
    {
        CDlgPrinterCapture dialog(nullptr, none);
        dialog.SetJob(dir / "good.pdf", output, 1, 100);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(dialog.DoModal(), 2);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("画像抽出中(good.pdf)"));
    }
    CaptureTools hanging = tools;
    hanging.pdfRenderer = HangingProgram(dir);
    CDlgPrinterCapture dialog(nullptr, hanging);
    dialog.SetJob(dir / "good.pdf", output, 1, 100);
    QTimer::singleShot(1500, &dialog, [&dialog] { dialog.findChild<QPushButton*>("c2")->click(); });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_TRUE(SortedNames(output).empty());
}

TEST_F(DocumentCaptureTest, TheDialogEndsWithOneOnceThePageIsThere) {
    ASSERT_FALSE(tools.pdfRenderer.empty()) << "pdftoppm (poppler-utils) is not installed";
    WritePdf(dir / "good.pdf", 1);
    CDlgPrinterCapture dialog(nullptr, tools);
    dialog.SetJob(dir / "good.pdf", dir / "out", 1, 100);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(SortedNames(output), std::vector<std::string>{CapturedPageName(1)});
}

// The dialog goes on as soon as a step's program ends, not at its next
// regular look: with that look put off by an hour, a two-page capture still
// ends with both pages, and Cancel still ends a step that hangs. The regular
// look ends a step past its time limit. A Cancel a minute on stands for a
// dialog that missed what it waited for.
TEST_F(DocumentCaptureTest, TheDialogFollowsTheEndOfEachProgramNotAClock) {
    WritePdf(dir / "good.pdf", 1);
    struct Case {
        const char* name;
        std::string renderer;
        std::chrono::milliseconds timeLimit;
        std::chrono::milliseconds lookInterval;
        std::chrono::milliseconds cancelAfter;
        int result;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"two quick pages",
         QuickProgram(dir),
         60s,
         1h,
         60s,
         1,
         {CapturedPageName(1), CapturedPageName(2)}},
        {"cancelled", HangingProgram(dir), 60s, 1h, 100ms, 2, {}},
        {"past the time limit", HangingProgram(dir), 200ms, 50ms, 60s, 2, {}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(output);
        ::mkdir(output.c_str(), 0700);
        CaptureTools fake = tools;
        fake.pdfRenderer = c.renderer;
        fake.renderTimeout = c.timeLimit;
        CDlgPrinterCapture dialog(nullptr, fake, c.lookInterval);
        dialog.SetJob(dir / "good.pdf", output, 2, 100);
        bool cancelled = false;
        QTimer::singleShot(c.cancelAfter, &dialog, [&] {
            cancelled = true;
            dialog.findChild<QPushButton*>("c2")->click();
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.name;
        EXPECT_EQ(cancelled, c.cancelAfter < 60s) << c.name;
        EXPECT_EQ(SortedNames(output), c.pages) << c.name;
    }
}

// A run of captures in one dialog: made and shown at the first capture,
// kept up for the next (each under its own title, with its own time limit),
// gone once no capture follows for a moment. A Cancel ends the capture
// running and every later one of the run, which then start no program. A
// document "hang*.pdf" is rendered by a program that never ends, with a time
// limit of 200 ms unless the case cancels it first.
TEST_F(DocumentCaptureTest, ARunOfCapturesKeepsOneDialogUpUntilItIsCancelled) {
    const std::string hanging = HangingProgram(dir);
    const std::string quick = QuickProgram(dir);
    struct Capture {
        const char* document;
        bool cancel;  // Cancel clicked 100 ms into the capture
        int result;
    };
    struct Case {
        const char* name;
        std::vector<Capture> captures;
        std::vector<std::string> pages;  // made, in the order asked for
    };
    const Case cases[] = {
        {"three documents",
         {{"a.pdf", false, 1}, {"b.pdf", false, 1}, {"c.pdf", false, 1}},
         {"a.pdf", "b.pdf", "c.pdf"}},
        {"a time-out in the middle",
         {{"a.pdf", false, 1}, {"hang.pdf", false, 2}, {"c.pdf", false, 1}},
         {"a.pdf", "c.pdf"}},
        {"a cancel in the middle",
         {{"a.pdf", false, 1}, {"hang.pdf", true, 2}, {"c.pdf", false, 2}, {"d.pdf", false, 2}},
         {"a.pdf"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> made;
        CaptureDialogRun run(
            [&](std::string_view document) {
                CaptureTools fake = tools;
                fake.pdfRenderer =
                    document.find("hang") != std::string_view::npos ? hanging : quick;
                fake.renderTimeout = 200ms;
                return fake;
            },
            50ms);
        CDlgPrinterCapture* dialog = nullptr;
        for (const Capture& capture : c.captures) {
            std::filesystem::remove_all(output);
            ::mkdir(output.c_str(), 0700);
            if (capture.cancel) {
                QTimer::singleShot(
                    100ms, [&run] { run.Dialog()->findChild<QPushButton*>("c2")->click(); });
            }
            EXPECT_EQ(run.Capture({dir / capture.document, output, 1, 100}), capture.result)
                << c.name << " " << capture.document;
            if (dialog == nullptr) dialog = run.Dialog();
            EXPECT_EQ(run.Dialog(), dialog) << c.name << " " << capture.document;
            if (!SortedNames(output).empty()) made.push_back(capture.document);
        }
        EXPECT_EQ(made, c.pages) << c.name;
        const bool cancelled = std::string(c.name) == "a cancel in the middle";
        EXPECT_EQ(dialog->isVisible(), !cancelled) << c.name;
        if (!cancelled) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("画像抽出中(c.pdf)")) << c.name;
            EXPECT_TRUE(dialog->isModal()) << c.name;
        }
    }
}

// Waiting for a next capture that does not come, the dialog goes away; a
// later capture of the run shows the same dialog again.
TEST_F(DocumentCaptureTest, ARunsDialogGoesAwayWhenNoCaptureFollows) {
    CaptureDialogRun run(
        [&](std::string_view) {
            CaptureTools fake = tools;
            fake.pdfRenderer = QuickProgram(dir);
            return fake;
        },
        1s, 50ms);
    EXPECT_EQ(run.Capture({dir / "a.pdf", output, 1, 100}), 1);
    CDlgPrinterCapture* dialog = run.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    QTest::qWait(200);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(run.Capture({dir / "b.pdf", output, 1, 100}), 1);
    EXPECT_EQ(run.Dialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
}

// The captures of a run's next files start from the files themselves
// before their import; the capture of the copy of a file takes its capture
// over when the file is unchanged, and renders the copy when it changed. A
// renderer that logs the PDF it is given tells which was rendered.
TEST_F(DocumentCaptureTest, ACaptureStartedAheadServesTheCopyOfAnUnchangedFileOnly) {
    ASSERT_FALSE(tools.pdfRenderer.empty()) << "pdftoppm (poppler-utils) is not installed";
    const std::string log = dir / "rendered.log";
    const std::string logging = dir / "logging";
    WriteFile(logging,
              "#!/bin/sh\necho \"$9\" >> '" + log + "'\nexec '" + tools.pdfRenderer + "' \"$@\"\n");
    ::chmod(logging.c_str(), 0755);
    const std::string scratch = dir / "tmp";
    ::mkdir(scratch.c_str(), 0700);
    ::mkdir((dir / "docs").c_str(), 0700);
    const std::string source = dir / "paper.pdf";
    const std::string copy = dir / "docs/paper.pdf";
    for (const bool changed : {false, true}) {
        std::filesystem::remove_all(output);
        ::mkdir(output.c_str(), 0700);
        ::unlink(log.c_str());
        WritePdf(source, 1);
        CaptureDialogRun run([&](std::string_view) {
            CaptureTools own = tools;
            own.pdfRenderer = logging;
            own.tempDir = scratch;
            return own;
        });
        run.StartAhead({source, {}, 1, 100, source});
        // A file that is changed after its capture started: one page of
        // A5 in place of A4.
        if (changed) {
            QTest::qWait(20);
            QPdfWriter writer(QString::fromStdString(source));
            writer.setPageSize(QPageSize(QPageSize::A5));
            QPainter(&writer).drawText(100, 100, "A5");
        }
        std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(run.Capture({copy, output, 1, 100, source}), 1) << changed;
        imaging::ImagingControl control;
        ASSERT_EQ(control.Load(platform::JoinPath(output, CapturedPageName(1)), 0, 1, 1),
                  imaging::kStatusOk);
        EXPECT_NEAR(control.GetBitmapWidth(), changed ? 583 : 827, 2) << changed;
        const std::string expected = changed ? source + "\n" + copy + "\n" : source + "\n";
        EXPECT_EQ(testing_support::ReadFile(log), expected) << changed;
        // Nothing of the capture started ahead is left.
        EXPECT_EQ(SortedNames(scratch), std::vector<std::string>{}) << changed;
    }
}

// A cancel ends the captures started ahead with the run: their programs are
// killed and their folders removed.
TEST_F(DocumentCaptureTest, ACancelledRunDropsTheCapturesStartedAhead) {
    const std::string hanging = HangingProgram(dir);
    const std::string scratch = dir / "tmp";
    ::mkdir(scratch.c_str(), 0700);
    CaptureDialogRun run([&](std::string_view) {
        CaptureTools own = tools;
        own.pdfRenderer = hanging;
        own.tempDir = scratch;
        return own;
    });
    for (const char* next : {"b.pdf", "c.pdf", "d.pdf"})
        run.StartAhead({dir / next, {}, 1, 100, dir / next});
    EXPECT_EQ(SortedNames(scratch).size(), 0u) << "files that do not exist are passed by";
    for (const char* next : {"b.pdf", "c.pdf", "d.pdf"}) {
        WriteFile(dir / next, "%PDF-1.4");
        run.StartAhead({dir / next, {}, 1, 100, dir / next});
    }
    // At most two run ahead.
    EXPECT_EQ(SortedNames(scratch).size(), 2u);
    QTimer::singleShot(100ms, [&run] { run.Dialog()->findChild<QPushButton*>("c2")->click(); });
    EXPECT_EQ(run.Capture({dir / "a.pdf", output, 1, 100}), 2);
    EXPECT_EQ(run.Capture({dir / "d.pdf", output, 1, 100, dir / "d.pdf"}), 2);
    EXPECT_EQ(SortedNames(scratch), std::vector<std::string>{});
}

}  // namespace
