/*
 * Shows the progress of an import running on the same thread and lets the user cancel it. The
 * caller sets the file count and index, then the name, and then reports positions. Both SetPos and
 * CheckCancel go through PumpWhenDue, which limits how often events run. Cancelling is a request
 * that the caller learns of from CheckCancel.
 */
#include "app/dlg_import_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMinimum = 0;
constexpr int kMaximum = 100;
// An import reports several times a file; a person sees no more than some
// 30 changes a second, so the waiting events (and with them the repaints)
// run at most this often.
constexpr qint64 kPumpIntervalMs = 33;
}  // namespace

CDlgImportProgress::CDlgImportProgress(QWidget* parent)
    : ModelessDialog(parent, QStringLiteral("インポート"), true),
      bar_(new QProgressBar(this)),
      percent_(new QLabel(QStringLiteral(" 0 %"), this)),
      message_(new QLabel(this)),
      cancel_(AddCancelButton(QStringLiteral("キャンセル"))) {
    bar_->setObjectName(QStringLiteral("c10261"));
    percent_->setObjectName(QStringLiteral("c10262"));
    message_->setObjectName(QStringLiteral("c10263"));
    FixNameLineWidth(*message_);
    bar_->setRange(kMinimum, kMaximum);
    bar_->setValue(kMinimum);
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(bar_);
    layout->addWidget(percent_, 0, Qt::AlignRight);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
}

bool CDlgImportProgress::Create(QWidget* parent) {
    return ShowOverOwner(parent, true);
}

QString CDlgImportProgress::FilePrefix(int count, int index) {
    return count == 1 ? QString()
                      : QStringLiteral("%1ファイル中の%2ファイル目\n").arg(count).arg(index);
}

QString CDlgImportProgress::PercentText(int position, int minimum, int maximum) {
    // maximum must differ from minimum, as their difference is the divisor. Position 50 of 0 to
    // 200 gives 25.
    const int percent = (position - minimum) * 100 / (maximum - minimum);
    // The remainder alone would turn a full 100 into 0, hence the separate case.
    return QStringLiteral("%1%").arg(percent == 100 ? 100 : percent % 100);
}

void CDlgImportProgress::SetFileName(const QString& name) {
    // Kept so that later steps and states can rebuild the line around the same name.
    fileName_ = name;
    ShowFileName(QStringLiteral(" をインポート中です。"));
}

void CDlgImportProgress::SetFileNameStep(const QString& step) {
    ShowFileName(step + QStringLiteral(" をインポート中です。"));
}

void CDlgImportProgress::SetFileNameStatus(const QString& status) {
    ShowFileName(status);
}

void CDlgImportProgress::ShowFileName(const QString& after) {
    message_->setText(FilePrefix(fileCount_, fileIndex_) + FitName(*message_, fileName_, after) +
                      after);
}

int CDlgImportProgress::SetPos(int position) {
    // Read before the bar moves, since the caller gets the old position.
    const int previous = bar_->value();
    // The bar repaints itself at once on a visible change; with its updates
    // off for the change it is only marked for the next repaint.
    bar_->setUpdatesEnabled(false);
    bar_->setValue(position);
    bar_->setUpdatesEnabled(true);
    const QString text = PercentText(position, kMinimum, kMaximum);
    // Several positions can give the same text; skipping those saves needless label updates.
    if (percent_->text() != text) percent_->setText(text);
    // With 3 files, position 100 of file 3 pumps at once, so the full bar is seen. Position 100 of
    // file 2 waits its turn.
    PumpWhenDue(position == kMaximum && fileIndex_ >= fileCount_);
    return previous;
}

bool CDlgImportProgress::CheckCancel() {
    // Within the interval no events run, so a click may be noticed only by a later call.
    PumpWhenDue(false);
    return CancelRequested();
}

void CDlgImportProgress::PumpWhenDue(bool finalState) {
    // The timer is invalid until its first start, so the first call pumps without waiting.
    if (!finalState && sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    PumpMessages();
    // Started after the pumping, so time spent in event handlers does not count towards the
    // interval.
    sincePump_.start();
}

void CDlgImportProgress::OnCancel() {
    // Comes before the request, so a second click cannot raise another one.
    cancel_->setEnabled(false);
    message_->setText(QStringLiteral("キャンセル中..."));
    RequestCancel();
}
