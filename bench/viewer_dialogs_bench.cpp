// The viewer's small dialogs, offscreen or on the X server QT_QPA_PLATFORM
// names: the title dialog (made, filled, shown and painted, its edit
// focused with its text selected) and the launch panel (made, given a file,
// shown and painted). Their peer is a plain Qt dialog with two labels, an
// edit and two buttons, shown and painted; each of ours has to open within
// 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "bench/peer_comparison.h"
#include "viewer/dlg_launch_confirm.h"
#include "viewer/dlg_viewer_title.h"

namespace {

const bool comparedTitle =
    ComparePeer({.ours = "BM_OpenViewerTitle", .peer = "BM_OpenPlainDialog", .goalSeconds = 0.1});
const bool comparedLaunch =
    ComparePeer({.ours = "BM_OpenLaunchConfirm", .peer = "BM_OpenPlainDialog", .goalSeconds = 0.1});

QApplication& Application() {
    static int argc = 1;
    static char name[] = "viewer_dialogs_bench";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}

// Shows the dialog and waits for its first paint.
void ShowAndPaint(QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) std::abort();
    dialog.repaint();
}

void BM_OpenViewerTitle(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        CDlgViewerTitle dialog;
        dialog.SetCaption("ページタイトルの変更");
        dialog.SetOldTitle("第12回 企画会議 議事録");
        dialog.SetNewTitle("第12回 企画会議 議事録");
        ShowAndPaint(dialog);
        if (dialog.Edit().selectedText().isEmpty()) state.SkipWithError("title not selected");
    }
}
BENCHMARK(BM_OpenViewerTitle)->Unit(benchmark::kMillisecond);

void BM_OpenLaunchConfirm(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        CDlgLaunchConfirm panel;
        panel.Run("/tmp", "見積書.xlsx");
        ShowAndPaint(panel);
    }
}
BENCHMARK(BM_OpenLaunchConfirm)->Unit(benchmark::kMillisecond);

void BM_OpenPlainDialog(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("第12回 企画会議 議事録"), &dialog));
        layout->addWidget(new QLabel(QStringLiteral("新しいタイトル"), &dialog));
        layout->addWidget(new QLineEdit(QStringLiteral("第12回 企画会議 議事録"), &dialog));
        layout->addWidget(
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog));
        ShowAndPaint(dialog);
    }
}
BENCHMARK(BM_OpenPlainDialog)->Unit(benchmark::kMillisecond);

}  // namespace
