/*
 * Drives the modeless progress and notice dialogs as a long operation would and reads back what
 * the user sees, finding labels, bar and button by object name. A test creates a dialog over the
 * shared main window, feeds it counts, names and positions, then presses Cancel and asks
 * CheckCancel, which also lets waiting events run. The main window's enabled state is the thread
 * through the tests: Create takes its input away and DestroyWindow or the destructor gives it
 * back, while the refresh dialog leaves it alone.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/dlg_copy_progress.h"
#include "app/dlg_import_progress.h"
#include "app/dlg_message.h"
#include "app/dlg_search_progress.h"
#include "app/progress_dlg.h"
#include "app/refresh_dlg.h"
#include "panes/centered_text_static.h"
#include "tests/support/qt_application.h"

namespace {

// The texts sit in two unrelated widget classes, so both are tried. An unknown id gives
// "<missing>", which fails the comparison with a readable message instead of dereferencing null.
QString TextOf(QWidget& dialog, const char* id) {
    if (auto* label = dialog.findChild<QLabel*>(id)) return label->text();
    if (auto* text = dialog.findChild<CCenteredTextStatic*>(id)) return text->text();
    return "<missing>";
}

QPushButton* CancelOf(QWidget& dialog) {
    return dialog.findChild<QPushButton*>("c2");
}

class ProgressDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made, which is also why the
        // window is a pointer filled here and not a plain member.
        testing_support::EnsureApplication();
        owner_ = std::make_unique<QMainWindow>();
        owner_->show();
    }
    // Outlives the dialogs, which are locals of the test bodies, so their destructors can still
    // enable it.
    std::unique_ptr<QMainWindow> owner_;
};

TEST_F(ProgressDialogsTest, ImportCancelDisablesTheButtonAndEveryLaterCheckAnswersYes) {
    CDlgImportProgress dialog;
    ASSERT_TRUE(dialog.Create(owner_.get()));
    EXPECT_FALSE(owner_->isEnabled());
    EXPECT_FALSE(dialog.CheckCancel());
    // The press shows at once in the button and the text; CheckCancel then reports it.
    QTest::mouseClick(CancelOf(dialog), Qt::LeftButton);
    EXPECT_FALSE(CancelOf(dialog)->isEnabled());
    EXPECT_EQ(TextOf(dialog, "c10263"), "キャンセル中...");
    EXPECT_TRUE(dialog.CheckCancel());
    EXPECT_TRUE(dialog.CheckCancel()) << "kept: the button cannot be pressed again";
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_TRUE(owner_->isEnabled());
}

// The value of a progress bar at each of its paints.
class BarPaints : public QObject {
public:
    // The filter sees an event before the bar does, so the value noted is the one about to be
    // painted. Returning false lets the paint go on.
    explicit BarPaints(QProgressBar& bar) : bar_(bar) { bar.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) values.push_back(bar_.value());
        return false;
    }
    std::vector<int> values;

private:
    QProgressBar& bar_;
};

// An import reports many times a file; the dialog lets the events run, and
// so repaints, at most about 30 times a second, but always shows the last
// file's bar at its end, and a Cancel that waits in the queue is still
// noticed.
TEST_F(ProgressDialogsTest, ImportRepaintsFollowTheClockButTheEndAndCancelAreNeverMissed) {
    CDlgImportProgress dialog;
    ASSERT_TRUE(dialog.Create(owner_.get()));
    BarPaints paints(*dialog.findChild<QProgressBar*>("c10261"));
    dialog.SetFileCount(2);
    dialog.SetFileIndex(1);
    QElapsedTimer clock;
    clock.start();
    constexpr int kReports = 300;
    // Each report changes the value, so each would be worth a repaint if the clock did not hold it
    // back. The bar stays below 100 here, apart from the end case tested next.
    for (int report = 0; report < kReports; ++report)
        dialog.SetPos(report % 100);
    // One pump per full 33 ms and one for the first report: 100 ms allow 100 / 33 + 1 = 4 paints.
    const qint64 pumpsDue = clock.elapsed() / 33 + 1;
    ASSERT_FALSE(paints.values.empty());
    EXPECT_LE(static_cast<qint64>(paints.values.size()), pumpsDue);

    // The last file at 100 has to be painted straight away, even if the previous pump was less
    // than 33 ms ago.
    dialog.SetFileIndex(2);
    dialog.SetPos(100);
    EXPECT_EQ(paints.values.back(), 100);

    // Queued, the click does nothing until a CheckCancel runs the events. One check may fall
    // within the 33 ms and skip them, so the loop keeps asking, for 10 seconds at most.
    QMetaObject::invokeMethod(CancelOf(dialog), "click", Qt::QueuedConnection);
    bool cancelled = false;
    for (clock.start(); !cancelled && clock.elapsed() < 10000;)
        cancelled = dialog.CheckCancel();
    EXPECT_TRUE(cancelled);
}

TEST_F(ProgressDialogsTest, ACancelBeforeACheckWhoseAnswerIsNotUsedIsStillReported) {
    CDlgCopyProgress dialog;
    ASSERT_TRUE(dialog.Create(owner_.get()));
    // The press has to survive the first check, whose answer is dropped; an answer given only once
    // would lose the cancel.
    QTest::mouseClick(CancelOf(dialog), Qt::LeftButton);
    dialog.CheckCancel();  // a caller that only wants the events pumped
    EXPECT_TRUE(dialog.CheckCancel());
}

TEST_F(ProgressDialogsTest, ImportTextsPrefixAndPerCent) {
    CDlgImportProgress dialog;
    ASSERT_TRUE(dialog.Create(owner_.get()));
    // A single file gets no "file n of m" line; from the second count on it stands above the name.
    dialog.SetFileCount(1);
    dialog.SetFileIndex(1);
    dialog.SetFileName("a.tif");
    EXPECT_EQ(TextOf(dialog, "c10263"), "a.tif をインポート中です。");
    dialog.SetFileCount(3);
    dialog.SetFileIndex(2);
    dialog.SetFileName("b.tif");
    EXPECT_EQ(TextOf(dialog, "c10263"), "3ファイル中の2ファイル目\nb.tif をインポート中です。");
    // The step goes between the name and the ending. The status below replaces the ending, and the
    // step is gone from the text.
    dialog.SetFileNameStep("（2頁目）");
    EXPECT_EQ(TextOf(dialog, "c10263"),
              "3ファイル中の2ファイル目\nb.tif（2頁目） をインポート中です。");
    dialog.SetFileNameStatus(" の変換中です。");
    EXPECT_EQ(TextOf(dialog, "c10263"), "3ファイル中の2ファイル目\nb.tif の変換中です。");
    EXPECT_EQ(TextOf(dialog, "c10262"), " 0 %");
    // SetPos returns the position it replaces: 0 for the first call, 50 for the second.
    EXPECT_EQ(dialog.SetPos(50), 0);
    EXPECT_EQ(TextOf(dialog, "c10262"), "50%");
    EXPECT_EQ(dialog.SetPos(100), 50);
    EXPECT_EQ(TextOf(dialog, "c10262"), "100%");
    EXPECT_EQ(dialog.findChild<QProgressBar*>("c10261")->value(), 100);
    EXPECT_EQ(CDlgImportProgress::PercentText(7, 0, 100), "7%");
    EXPECT_EQ(CDlgImportProgress::PercentText(150, 0, 100), "50%")
        << "beyond the range: modulo 100";
}

// Every dialog that shows a file or folder name keeps its width whatever the
// name: a long one is elided in the middle, its end (the extension) kept; a
// short one is shown whole.
TEST_F(ProgressDialogsTest, ALongFileNameNeitherWidensTheDialogNorRunsPastItsLine) {
    // With two files the text has two lines, so the name has to be shortened without touching the
    // line above it.
    CDlgImportProgress import;
    import.SetFileCount(2);
    import.SetFileIndex(1);
    CDlgCopyProgress copy;
    CDlgSearchProgress search;
    CRefreshDlg refresh(owner_.get());
    struct Case {
        ModelessDialog& dialog;
        const char* textId;
        std::function<void(const QString&)> showName;
    };
    const Case cases[] = {
        {import, "c10263", [&](const QString& name) { import.SetFileName(name); }},
        {copy, "c1010",
         [&](const QString& name) { copy.SetTexts(name.toStdString(), "1 ファイル目"); }},
        {search, "c1100", [&](const QString& name) { search.SetStatusText(name.toStdString()); }},
        {refresh, "c10051",
         [&](const QString& name) { refresh.SetStatusText(("検索中...\n" + name).toStdString()); }},
    };
    // 250 bytes of UTF-8: 82 three-byte characters and ".pdf".
    const QString longName = QString(82, QChar(0x66F8)) + ".pdf";
    ASSERT_EQ(longName.toUtf8().size(), 250);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textId);
        c.dialog.show();
        c.showName("a.pdf");
        // Lets the layout settle, so that the width taken next is the final one for a short name.
        QCoreApplication::processEvents();
        const int width = c.dialog.width();
        EXPECT_TRUE(TextOf(c.dialog, c.textId).contains("a.pdf")) << "a short name is whole";

        c.showName(longName);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.dialog.width(), width);
        const QString text = TextOf(c.dialog, c.textId);
        EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString(QChar(0x66F8)) + ".pdf")) << "the end is kept";
        const QWidget* line = c.dialog.findChild<QWidget*>(c.textId);
        // Measured line by line, since the label's width limits each line and not the whole text
        // laid end to end.
        for (const QString& part : text.split('\n'))
            EXPECT_LE(line->fontMetrics().horizontalAdvance(part), line->width())
                << part.toStdString();
    }
}

// The dialog has to remember whether it was the one that disabled its owner. Giving the input back
// regardless would enable a window that something else had locked.
TEST_F(ProgressDialogsTest, AnOwnerDisabledBeforehandStaysDisabled) {
    owner_->setEnabled(false);
    {
        CDlgSearchProgress dialog;
        ASSERT_TRUE(dialog.Create(owner_.get()));
        dialog.DestroyWindow();
        EXPECT_FALSE(owner_->isEnabled());
    }
    EXPECT_FALSE(owner_->isEnabled()) << "nor does the destructor enable it";
    owner_->setEnabled(true);
    {
        CDlgSearchProgress dialog;
        ASSERT_TRUE(dialog.Create(owner_.get()));
        EXPECT_FALSE(owner_->isEnabled());
    }
    EXPECT_TRUE(owner_->isEnabled()) << "destroyed with its window open, it gives the input back";
}

TEST_F(ProgressDialogsTest, CopyModesAndEscapeNeverCloses) {
    CDlgCopyProgress dialog;
    ASSERT_TRUE(dialog.Create(owner_.get()));
    dialog.SetMode(1);
    EXPECT_EQ(dialog.windowTitle(), "複製");
    EXPECT_EQ(TextOf(dialog, "c1012"), "文書の複製中...");
    dialog.SetMode(2);
    EXPECT_EQ(dialog.windowTitle(), "回転");
    EXPECT_EQ(TextOf(dialog, "c1012"), "画像の回転中...");
    dialog.SetTexts("a.bmp", "文書「 a 」：全 3 ファイル中 1 ファイル目");
    EXPECT_EQ(TextOf(dialog, "c1010"), "a.bmp");
    // Escape counts as a press of Cancel: the dialog stays open, yet the check below answers yes
    // although the button was not clicked. Unlike in the import dialog, the button stays enabled.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(CancelOf(dialog)->isEnabled()) << "the copy dialog keeps its button";
    EXPECT_TRUE(dialog.CheckCancel());
}

TEST_F(ProgressDialogsTest, SearchTexts) {
    CDlgSearchProgress dialog;
    ASSERT_TRUE(dialog.Create(owner_.get()));
    EXPECT_EQ(dialog.windowTitle(), "検索中");
    // Hit count and progress share one label, so the later call replaces the earlier text.
    dialog.SetHitCount(12);
    EXPECT_EQ(TextOf(dialog, "c10271"), "12件発見");
    dialog.SetProgressCount(3, 40);
    EXPECT_EQ(TextOf(dialog, "c10271"), "3 / 40");
    dialog.SetStatusText("C:/文書");
    EXPECT_EQ(TextOf(dialog, "c1100"), "C:/文書");
}

TEST_F(ProgressDialogsTest, RefreshDialogDisablesNothingAndKeepsItsRequest) {
    CRefreshDlg dialog(owner_.get());
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    EXPECT_TRUE(owner_->isEnabled());
    EXPECT_EQ(TextOf(dialog, "c10051"), "初期化中...");
    dialog.SetStatusText("検索中...\n/home/a");
    EXPECT_EQ(TextOf(dialog, "c10051"), "検索中...\n/home/a");
    QTest::mouseClick(CancelOf(dialog), Qt::LeftButton);
    // The cancel text overwrites the status in the same label.
    EXPECT_EQ(TextOf(dialog, "c10051"), "キャンセル中...");
    EXPECT_TRUE(dialog.CheckCancel());
    EXPECT_TRUE(dialog.CheckCancel());
}

TEST_F(ProgressDialogsTest, ProgressDialogDisablesTheMainWindowAndAHiddenCancelMeansNoCancel) {
    CProgressDlg dialog;
    // Create is given no owner, yet the main window is disabled, so the dialog finds it by itself.
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(owner_->isEnabled());
    dialog.show();
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(TextOf(dialog, "c10562"), "キャンセル中...");
    EXPECT_TRUE(dialog.CheckCancel());
    EXPECT_TRUE(dialog.CheckCancel());
    // The button's visibility outranks the recorded press, which was still reported just above.
    dialog.cancelButton()->hide();
    EXPECT_FALSE(dialog.CheckCancel())
        << "hidden Cancel: every check answers 0, even after a press";
    dialog.DestroyWindow();
    EXPECT_TRUE(owner_->isEnabled());
}

TEST_F(ProgressDialogsTest, NoticeDialogHasNoWayToCancel) {
    CDlgMessage dialog;
    ASSERT_TRUE(dialog.Create(owner_.get()));
    EXPECT_EQ(dialog.windowTitle(), "多用途");
    EXPECT_TRUE(CancelOf(dialog)->isHidden());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // The index picks the line: 0 is the upper label id, 1 the next.
    dialog.SetText(0, "サムネイルの作成中...");
    dialog.SetText(1, "3 件目");
    EXPECT_EQ(TextOf(dialog, "c1204"), "サムネイルの作成中...");
    EXPECT_EQ(TextOf(dialog, "c1205"), "3 件目");
    dialog.DestroyWindow();
    EXPECT_TRUE(owner_->isEnabled());
}

}  // namespace
