// The OCR dialog over an A4 page at 300 dpi (offscreen unless
// QT_QPA_PLATFORM names a display): opening it on the page until its first
// view is painted, for a 1-bit Group 4 TIFF, an 8-bit grey TIFF and a 24-bit
// JPEG, against the imaging control's bare decode of the same page; and one
// step of the page view, a change of size (1/4 and 1/8 in turn) or a scroll
// by a page, each with its repaint, against a plain scroll area scrolled
// over the same picture.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "app/core/profile_store.h"
#include "bench/a4_pages.h"
#include "bench/page_opening.h"
#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "ocr/kvt_ocr2.h"
#include "ocr/ocr_dlg.h"
#include "platform/heap_tuning.h"

namespace {

// The heap as the program sets it at its start.
const bool heapSet = (platform::KeepPageBuffersInTheHeap(), true);

ProfileStore& Profile() {
    static ProfileStore profile(DefaultProfileFile());
    return profile;
}

COcrDlg::Pages PagesOf(const std::string& kind) {
    return {.files = {A4Pages::Get().Path(kind, 300)}, .resolutions = {300}};
}

// Shows the dialog and waits for its first paint.
void ShowAndPaint(QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) std::abort();
    dialog.repaint();
}

void OpenOcrDialog(benchmark::State& state, const std::string& kind) {
    Application();
    const COcrDlg::Pages pages = PagesOf(kind);
    for (auto _ : state) {
        COcrDlg dialog(pages, Profile());
        dialog.InitDialog();
        ShowAndPaint(dialog);
        if (dialog.Control().engine().GetImageWidth() == 0) state.SkipWithError("no page");
    }
}

// The dialog open on the 1-bit page.
std::unique_ptr<COcrDlg> OpenOnG4() {
    Application();
    auto dialog = std::make_unique<COcrDlg>(PagesOf("g4"), Profile());
    dialog->InitDialog();
    ShowAndPaint(*dialog);
    return dialog;
}

void BM_ZoomStep(benchmark::State& state) {
    const std::unique_ptr<COcrDlg> dialog = OpenOnG4();
    auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("c10208"));
    int step = 0;
    for (auto _ : state) {
        sizes->setCurrentIndex(2 + (++step % 2));
        dialog->repaint();
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

// Scrolls `view` by a page down and back in turn, with its repaint.
void ScrollSteps(benchmark::State& state, QAbstractScrollArea& view) {
    QScrollBar* bar = view.verticalScrollBar();
    if (bar->maximum() == 0) state.SkipWithError("nothing to scroll");
    int step = 0;
    for (auto _ : state) {
        bar->setValue((++step % 2) * bar->pageStep());
        view.viewport()->repaint();
    }
}

// The dialog open on the 1-bit page shown at half size, which scrolls.
std::unique_ptr<COcrDlg> OpenOnG4AtHalfSize() {
    std::unique_ptr<COcrDlg> dialog = OpenOnG4();
    dialog->findChild<QComboBox*>(QStringLiteral("c10208"))->setCurrentIndex(1);
    return dialog;
}

void BM_ScrollStep(benchmark::State& state) {
    const std::unique_ptr<COcrDlg> dialog = OpenOnG4AtHalfSize();
    ScrollSteps(state, dialog->Control());
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

void BM_PlainScrollStep(benchmark::State& state) {
    const std::unique_ptr<COcrDlg> dialog = OpenOnG4AtHalfSize();
    QScrollArea view;
    auto* picture = new QLabel;
    picture->setPixmap(dialog->Control().widget()->grab());
    view.setWidget(picture);
    view.resize(dialog->Control().size());
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) std::abort();
    ScrollSteps(state, view);
}
BENCHMARK(BM_PlainScrollStep)->Unit(benchmark::kMillisecond);

const bool registered = (RegisterPageOpening("OpenOcrDialog", OpenOcrDialog), true);

const bool compared[] = {
    ComparePeer({.ours = "BM_ZoomStep", .peer = "BM_PlainScrollStep", .goalSeconds = 0.016}),
    ComparePeer({.ours = "BM_ScrollStep", .peer = "BM_PlainScrollStep", .goalSeconds = 0.016}),
};

}  // namespace
