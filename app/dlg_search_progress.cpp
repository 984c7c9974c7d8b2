/*
 * Shows how a search is getting on and reports whether the user wants to stop. The search calls
 * the setters as it works and polls CheckCancel, which also gives the dialog its chance to handle
 * input. Hit count and progress share one label, so the later call replaces the earlier text.
 */
#include "app/dlg_search_progress.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Skips the update when the text is the same, which spares the label needless work during frequent
// reports.
void SetIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

}  // namespace

CDlgSearchProgress::CDlgSearchProgress(QWidget* parent)
    : ModelessDialog(parent, QStringLiteral("検索中"), true),
      count_(new QLabel(QStringLiteral("?件発見"), this)),
      status_(new QLabel(QStringLiteral("検索しています..."), this)) {
    count_->setObjectName(QStringLiteral("c10271"));
    status_->setObjectName(QStringLiteral("c1100"));
    FixNameLineWidth(*status_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(count_);
    layout->addWidget(AddCancelButton(QStringLiteral("キャンセル")), 0, Qt::AlignHCenter);
}

bool CDlgSearchProgress::Create(QWidget* parent) {
    return ShowOverOwner(parent, true);
}

void CDlgSearchProgress::SetHitCount(int count) {
    SetIfChanged(count_, QStringLiteral("%1件発見").arg(count));
}

void CDlgSearchProgress::SetProgressCount(int done, int total) {
    // With 3 done of 10 the label reads "3 / 10".
    SetIfChanged(count_, QStringLiteral("%1 / %2").arg(done).arg(total));
}

void CDlgSearchProgress::SetStatusText(const std::string& text) {
    // The text is fitted to the label before the comparison, because the label holds the fitted
    // form.
    SetIfChanged(status_, FitName(*status_, QString::fromStdString(text)));
}

bool CDlgSearchProgress::CheckCancel() {
    // Messages are pumped before the flag is read, so a click on Cancel that was still waiting
    // counts in this call.
    PumpMessages();
    return CancelRequested();
}
