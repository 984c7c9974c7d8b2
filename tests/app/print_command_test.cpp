// The print command in the main window over real folders, offscreen: the
// print dialog answered by a script that sends the job into a PDF file,
// read back with poppler's pdfinfo and pdfimages; other files handed to a
// recording launcher; the File menu's row and Ctrl+P.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <fstream>
#include <sstream>

#include "app/core/command_ids.h"
#include "app/main_frame.h"
#include "platform/modal_runner.h"
#include "platform/program_launcher.h"
#include "tests/app/browser_documents.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/ocr/pdf_fixtures.h"
#include "tests/ocr/pdf_reading.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_modal_runner.h"

namespace {

using pane_testing::Insert;
using pane_testing::ItemRow;
using pane_testing::StackRow;

constexpr double kDotsPerMeterPerDpi = 1000.0 / 25.4;

// A PNG page `width` x `height` stating `dpi`.
void WritePage(const std::string& path, int width, int height, int dpi = 100) {
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::darkGreen);
    page.setDotsPerMeterX(static_cast<int>(dpi * kDotsPerMeterPerDpi + 0.5));
    page.setDotsPerMeterY(static_cast<int>(dpi * kDotsPerMeterPerDpi + 0.5));
    ASSERT_TRUE(page.save(QString::fromStdString(path), "PNG"));
}

// A 24-bit BMP whose header states no resolution.
void WriteBmpWithoutResolution(const std::string& path, int width, int height) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int pixelBytes = rowBytes * height;
    std::string bytes(54 + pixelBytes, '\0');
    const auto put = [&](int at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54 + pixelBytes, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixelBytes, 4);
    std::ofstream(path, std::ios::binary) << bytes;
}

// One image of pdfimages' list: its page, pixel size and resolution on
// the page.
struct ListedImage {
    int page = 0;
    int width = 0;
    int height = 0;
    int xPpi = 0;

    friend bool operator==(const ListedImage&, const ListedImage&) = default;
};

void PrintTo(const ListedImage& image, std::ostream* out) {
    *out << "page " << image.page << " " << image.width << "x" << image.height << " at "
         << image.xPpi;
}

std::vector<ListedImage> ImagesOf(const std::string& pdf) {
    const pdf_testing::ToolRun run = pdf_testing::RunTool({"pdfimages", "-list", pdf});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<ListedImage> images;
    std::istringstream lines(run.out);
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        ListedImage image;
        std::string skipped;
        fields >> image.page >> skipped >> skipped >> image.width >> image.height;
        for (int i = 0; i < 7; ++i)
            fields >> skipped;
        fields >> image.xPpi;
        images.push_back(image);
    }
    return images;
}

// The first image of each page, in page order.
std::vector<ListedImage> FirstImagePerPage(const std::string& pdf) {
    std::vector<ListedImage> firsts;
    for (const ListedImage& image : ImagesOf(pdf))
        if (firsts.empty() || firsts.back().page != image.page) firsts.push_back(image);
    return firsts;
}

// The launcher that records each command and answers with `answer`; a
// conversion (an "--outdir" argument) leaves a PDF in its output folder.
class RecordingLauncher final : public platform::ProgramLauncher {
public:
    platform::LaunchOutcome Run(const platform::OutsideCommand& command) override {
        std::vector<std::string> line{command.program};
        line.insert(line.end(), command.arguments.begin(), command.arguments.end());
        commands.push_back(line);
        for (std::size_t i = 0; i + 1 < command.arguments.size(); ++i)
            if (command.arguments[i] == "--outdir")
                std::ofstream(command.arguments[i + 1] + "/sheet.pdf") << "%PDF-1.4\n";
        return answer;
    }

    std::vector<std::vector<std::string>> commands;
    platform::LaunchOutcome answer = platform::LaunchOutcome::Succeeded;
};

// What the script does with the print dialog.
struct DialogChoice {
    bool accept = true;
    int from = 0;  // 0: every page
    int to = 0;
    bool lastPageFirst = false;
};

class PrintCommandTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    PrintCommandTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
    }

    void OpenOn(const std::vector<std::string>& rows) {
        folder = desk + "/docs";
        testing_support::MakeDocumentFolder(folder, rows);
        OpenFrame(folder);
        ASSERT_NE(view, nullptr);
        frame->Settings.KankyoPrintImage = 1;
        frame->Settings.KankyoPrintUserSelect = 0;
        frame->Settings.ApplyPrintTargets();
    }
    std::string File(const std::string& name) const { return folder + "/" + name; }

    void Select(const std::vector<std::string>& names) {
        testing_support::SelectDocuments(*view, documents.Document(), names);
    }

    // Runs `print` with the print dialog answered as `choice` says, the job
    // going into `pdf`.
    void WithDialog(const DialogChoice& choice, const std::function<void()>& print) {
        testing_support::ScriptedModalRunner runner([&](QDialog& dialog) {
            auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
            EXPECT_NE(printDialog, nullptr);
            if (printDialog == nullptr) return int(QDialog::Rejected);
            dialogMaximum = printDialog->maxPage();
            QPrinter& printer = *printDialog->printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Portrait);
            printer.setPrintRange(choice.from > 0 ? QPrinter::PageRange : QPrinter::AllPages);
            printer.setFromTo(choice.from, choice.to);
            printer.setPageOrder(choice.lastPageFirst ? QPrinter::LastPageFirst
                                                      : QPrinter::FirstPageFirst);
            return int(choice.accept ? QDialog::Accepted : QDialog::Rejected);
        });
        const platform::ScopedModalRunner installed(runner);
        print();
        dialogRuns = runner.Runs();
    }
    void Print(const DialogChoice& choice = {}) {
        WithDialog(choice, [this] { view->OnPrintDocuments(); });
    }

    std::string Pages() { return ocr_testing::PdfInfo(pdf, "Pages"); }

    std::string folder;
    std::string pdf = dir / "out.pdf";
    int dialogMaximum = 0;
    int dialogRuns = 0;
};

// Three image pages 30, 40 and 50 pixels wide, in a stack "三頁".
std::vector<std::string> ThreePageStack() {
    return {Insert(StackRow{.stackNo = 1, .title = "三頁", .position = {10, 10}}),
            Insert(ItemRow{.itemNo = 1, .title = "a1", .stackNo = 1, .pageNo = 1}),
            Insert(ItemRow{.itemNo = 2, .title = "a2", .stackNo = 1, .pageNo = 2}),
            Insert(ItemRow{.itemNo = 3, .title = "a3", .stackNo = 1, .pageNo = 3})};
}

}  // namespace

// Two stacks of 3 and 2 pages and an item make a range of 6 pages, one sheet
// each, in the pane's order; the program is not busy afterwards.
TEST_F(PrintCommandTest, TwoStacksAndAnItemMakeSixSheetsInPaneOrder) {
    std::vector<std::string> rows = ThreePageStack();
    rows.push_back(Insert(StackRow{.stackNo = 2, .title = "二頁", .position = {200, 10}}));
    rows.push_back(Insert(ItemRow{.itemNo = 4, .title = "b1", .stackNo = 2, .pageNo = 1}));
    rows.push_back(Insert(ItemRow{.itemNo = 5, .title = "b2", .stackNo = 2, .pageNo = 2}));
    rows.push_back(Insert(ItemRow{.itemNo = 6, .title = "c", .position = {400, 10}}));
    OpenOn(rows);
    const std::vector<std::pair<std::string, int>> widths = {{"a1", 30}, {"a2", 40}, {"a3", 50},
                                                             {"b1", 60}, {"b2", 70}, {"c", 80}};
    for (const auto& [name, width] : widths)
        WritePage(File(name + ".png"), width, 20);
    Select({"三頁", "二頁", "c.png"});
    Print();
    EXPECT_EQ(dialogMaximum, 6);
    EXPECT_EQ(Pages(), "6");
    std::vector<int> printed;
    for (const ListedImage& image : FirstImagePerPage(pdf))
        printed.push_back(image.width);
    EXPECT_EQ(printed, (std::vector<int>{30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(FirstImagePerPage(pdf).front().xPpi, 100) << "at its physical size";
    EXPECT_TRUE(prompts.prompter.texts().empty());
    EXPECT_FALSE(frame->Requests.RequestsBusy);
}

// The walk over the range: forwards, backwards (last page first), a range
// ending on a page that is no image, which gets no sheet.
TEST_F(PrintCommandTest, TheRangeIsWalkedEitherWayAndPagesThatAreNoImageGetNoSheet) {
    std::vector<std::string> rows = ThreePageStack();
    rows.push_back(Insert(ItemRow{
        .itemNo = 4, .title = "memo", .ext = "doc", .imageLevel = 2, .stackNo = 1, .pageNo = 4}));
    OpenOn(rows);
    WritePage(File("a1.png"), 30, 20);
    WritePage(File("a2.png"), 40, 20);
    WritePage(File("a3.png"), 50, 20);
    std::ofstream(File("memo.doc")) << "not an image";
    const struct {
        DialogChoice choice;
        std::vector<int> widths;
    } cases[] = {
        {{}, {30, 40, 50}},
        {{.from = 2, .to = 3}, {40, 50}},
        {{.from = 1, .to = 4, .lastPageFirst = true}, {50, 40, 30}},
        {{.from = 2, .to = 4}, {40, 50}},
        {{.from = 4, .to = 4}, {}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(pdf);
        Select({"三頁"});
        Print(c.choice);
        std::vector<int> printed;
        if (std::filesystem::exists(pdf)) {
            for (const ListedImage& image : FirstImagePerPage(pdf))
                printed.push_back(image.width);
            EXPECT_EQ(Pages(), std::to_string(c.widths.size()));
        }
        EXPECT_EQ(printed, c.widths) << c.choice.from << "-" << c.choice.to;
    }
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// A BMP that states no resolution prints at 400 dpi ("KankyoBmpRes"); a
// PNG at the resolution it states.
TEST_F(PrintCommandTest, ImagesPrintAtTheirPhysicalSize) {
    OpenOn({Insert(ItemRow{.itemNo = 1, .title = "plain", .ext = "bmp", .position = {10, 10}}),
            Insert(ItemRow{.itemNo = 2, .title = "fine", .position = {200, 10}})});
    WriteBmpWithoutResolution(File("plain.bmp"), 40, 20);
    WritePage(File("fine.png"), 60, 30, 300);
    Select({"plain.bmp", "fine.png"});
    Print();
    EXPECT_EQ(FirstImagePerPage(pdf),
              (std::vector<ListedImage>{{1, 40, 20, 400}, {2, 60, 30, 300}}));
}

// An image wider than the A4 sheet turns a quarter while "KankyoPrintRotate"
// is 1 and prints as it is while it is 0.
TEST_F(PrintCommandTest, AWideImageTurnsAQuarterOnlyWhileTurningIsOn) {
    OpenOn({Insert(ItemRow{.itemNo = 1, .title = "wide", .position = {10, 10}})});
    WritePage(File("wide.png"), 1000, 100, 100);
    for (const int rotate : {1, 0}) {
        std::filesystem::remove(pdf);
        frame->Settings.KankyoPrintRotate = rotate;
        Select({"wide.png"});
        Print();
        const std::vector<ListedImage> images = ImagesOf(pdf);
        ASSERT_FALSE(images.empty()) << rotate;
        EXPECT_EQ(images.front().width, rotate == 1 ? 100 : 1000) << rotate;
    }
}

// A missing page file and one that is no image are each told and get no
// sheet; the pages after them print.
TEST_F(PrintCommandTest, AMissingOrUnloadablePageFileIsToldAndGetsNoSheet) {
    std::vector<std::string> rows = ThreePageStack();
    OpenOn(rows);
    WritePage(File("a3.png"), 50, 20);
    std::ofstream(File("a2.png")) << "";
    Select({"三頁"});
    Print();
    EXPECT_EQ(Pages(), "1");
    EXPECT_EQ(FirstImagePerPage(pdf), (std::vector<ListedImage>{{1, 50, 20, 100}}));
    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{
                  "このファイルが見つからないので印刷できません\n" + File("a1.png"),
                  "このファイルは画像として読み込めないので印刷できません\n" + File("a2.png")}));
}

// Nothing printable (both print settings off), a cancelled dialog: no
// sheet, and the requests are drained either way.
TEST_F(PrintCommandTest, BothSettingsOffOrACancelPrintNothing) {
    OpenOn({Insert(ItemRow{.itemNo = 1, .title = "c", .position = {10, 10}})});
    WritePage(File("c.png"), 30, 20);
    Select({"c.png"});
    Print({.accept = false});
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "cancelled";
    EXPECT_TRUE(prompts.prompter.texts().empty());

    frame->Settings.KankyoPrintImage = 0;
    Print();
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{"文書を選択してください。"});
    EXPECT_EQ(prompts.prompter.shown.back().message.caption, "印刷");
    EXPECT_FALSE(frame->Requests.RequestsBusy);
}

// Printing into a file leaves the other files of the print file types out
// and names them; the files of other types are passed over silently.
TEST_F(PrintCommandTest, PrintingIntoAFileLeavesOtherFilesOutAndSaysSo) {
    OpenOn(
        {Insert(StackRow{.stackNo = 1, .title = "混在", .position = {10, 10}}),
         Insert(ItemRow{.itemNo = 1, .title = "a1", .stackNo = 1, .pageNo = 1}),
         Insert(ItemRow{
             .itemNo = 2, .title = "表", .ext = "xls", .imageLevel = 2, .stackNo = 1, .pageNo = 2}),
         Insert(ItemRow{.itemNo = 3,
                        .title = "本",
                        .ext = "pdf",
                        .imageLevel = 2,
                        .stackNo = 1,
                        .pageNo = 3})});
    WritePage(File("a1.png"), 30, 20);
    frame->Settings.KankyoPrintUserSelect = 1;
    frame->Settings.KankyoPrintFileExt = "*.doc, *.xls, *.xlb";
    frame->Settings.ApplyPrintTargets();
    RecordingLauncher launcher;
    const platform::ScopedProgramLauncher installed(launcher);
    Select({"混在"});
    Print();
    EXPECT_EQ(Pages(), "1");
    EXPECT_TRUE(launcher.commands.empty());
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{
                  "ファイルへ出力する印刷では、次のファイルは印刷されません\n" + File("表.xls")});
}

// Another file of the print file types goes to its program on the printer
// chosen: a PDF to the spooler, an office file through the office suite
// first; a type not listed goes nowhere.
TEST_F(PrintCommandTest, OtherFilesReachTheirProgramsAsArgumentVectors) {
    OpenOn({Insert(ItemRow{.itemNo = 1, .title = "c", .position = {10, 10}})});
    frame->Settings.KankyoPrintUserSelect = 1;
    frame->Settings.KankyoPrintFileExt = "*.xls, *.pdf";
    frame->Settings.ApplyPrintTargets();
    const std::string lp = platform::FindProgram("lp");
    ASSERT_FALSE(lp.empty()) << "cups-client";
    std::vector<std::string> spool{lp};
    const std::string printer = frame->Printer().printerName().toStdString();
    if (!printer.empty()) spool.insert(spool.end(), {"-d", printer});

    RecordingLauncher launcher;
    const platform::ScopedProgramLauncher installed(launcher);
    EXPECT_TRUE(view->PrintOtherFile(File("本.pdf")));
    std::vector<std::string> expected = spool;
    expected.push_back(File("本.pdf"));
    EXPECT_EQ(launcher.commands, std::vector<std::vector<std::string>>{expected});

    launcher.commands.clear();
    EXPECT_FALSE(view->PrintOtherFile(File("memo.doc"))) << "not listed";
    EXPECT_FALSE(view->PrintOtherFile(folder + ".d/noext")) << "no extension";
    EXPECT_TRUE(launcher.commands.empty());

    EXPECT_TRUE(view->PrintOtherFile(File("表.xls")));
    ASSERT_EQ(launcher.commands.size(), 2u);
    const std::vector<std::string>& convert = launcher.commands.front();
    ASSERT_GE(convert.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(convert.end() - 4, convert.end() - 1),
              (std::vector<std::string>{"pdf", "--outdir", convert[convert.size() - 2]}));
    EXPECT_EQ(convert.back(), File("表.xls"));
    expected = spool;
    expected.push_back(convert[convert.size() - 2] + "/sheet.pdf");
    EXPECT_EQ(launcher.commands.back(), expected);
    EXPECT_FALSE(std::filesystem::exists(convert[convert.size() - 2])) << "work folder removed";
    EXPECT_TRUE(prompts.prompter.texts().empty());

    launcher.answer = platform::LaunchOutcome::NotStarted;
    EXPECT_FALSE(view->PrintOtherFile(File("本.pdf")));
    launcher.answer = platform::LaunchOutcome::TimedOut;
    EXPECT_FALSE(view->PrintOtherFile(File("本.pdf")));
    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{
                  "このファイルはアプリケーションに関連付けられていないので印刷できません\n" +
                      File("本.pdf"),
                  "印刷中にエラーが発生しました。\n" + File("本.pdf")}));
}

// The File menu's row, enabled by the selection, and Ctrl+P both print.
TEST_F(PrintCommandTest, TheFileMenuRowAndCtrlPPrint) {
    OpenOn(
        {Insert(ItemRow{.itemNo = 1, .title = "c", .position = {10, 10}}),
         Insert(ItemRow{
             .itemNo = 2, .title = "memo", .ext = "doc", .imageLevel = 2, .position = {200, 10}})});
    WritePage(File("c.png"), 30, 20);
    QMenu& fileMenu = *frame->menuBar()->actions().at(0)->menu();
    QAction* row = nullptr;
    for (QAction* action : fileMenu.actions())
        if (action->data().toInt() == kCmdFilePrint) row = action;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), "印刷(&P)...\tCtrl+P");

    Select({"memo.doc"});
    router.UpdateActions();
    EXPECT_FALSE(row->isEnabled()) << "a Word file alone";
    Select({"c.png"});
    router.UpdateActions();
    EXPECT_TRUE(row->isEnabled());

    WithDialog({}, [&] {
        QTest::keyClick(frame.get(), Qt::Key_P, Qt::ControlModifier);
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(dialogRuns, 1) << "Ctrl+P";
    EXPECT_EQ(Pages(), "1");

    std::filesystem::remove(pdf);
    WithDialog({}, [&] {
        row->trigger();
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(dialogRuns, 1) << "menu row";
    EXPECT_EQ(Pages(), "1");
}
