/*
 * Runs a dialog with three dependent lists, in which the selected format decides what the depth
 * and compression lists offer. InitDialog fills the lists from the values given to SetChoice, a
 * change of format refills the other two, and accept stores the selected rows' values back into
 * the same members. SetChoice therefore has to come before DoModal, and the results are read after
 * it.
 */
#include "import/dlg_convert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"

namespace {

QComboBox* MakeList(QWidget* parent, const char* id) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(id));
    return list;
}

// Fills `combo` with `list`'s rows, each row's value as its data.
void Fill(QComboBox& combo, const convert_choices::List& list) {
    // Clearing and adding rows would emit currentIndexChanged and run FillListsForFormat on a
    // half-filled format list. Since the signal is blocked, whoever refills the formats calls
    // FillListsForFormat afterwards.
    const QSignalBlocker quiet(combo);
    combo.clear();
    for (const convert_choices::Row& row : list.rows)
        combo.addItem(QString::fromStdString(row.text), row.value);
    combo.setCurrentIndex(list.selected);
    combo.setEnabled(list.enabled);
}

// Selects the row of `value`, the first row when none has it; -1 leaves the
// selection.
void SelectValue(QComboBox& combo, int value) {
    if (value == -1) return;
    // findData gives -1 for a value that no row has, and the maximum with 0 turns that into the
    // first row.
    combo.setCurrentIndex(std::max(combo.findData(value), 0));
}

int SelectedValue(const QComboBox& combo) {
    // Without a current row the data is an invalid QVariant, which becomes 0.
    return combo.currentData().toInt();
}

}  // namespace

CDlgConvert::CDlgConvert(QWidget* parent)
    : QDialog(parent),
      formatList_(MakeList(this, "c1050")),
      depthList_(MakeList(this, "c1051")),
      compressionList_(MakeList(this, "c1052")) {
    setObjectName(QStringLiteral("Convert"));
    setWindowTitle(QStringLiteral("ファイルコンバート"));
    auto* lists = new QFormLayout;
    lists->addRow(QStringLiteral("ファイル形式"), formatList_);
    lists->addRow(QStringLiteral("色数"), depthList_);
    lists->addRow(QStringLiteral("圧縮率"), compressionList_);
    auto* note =
        new QLabel(QStringLiteral("拡張子は変更しません。\n手動で変更してください。"), this);
    QDialogButtonBox* buttons = platform::MakeOkCancelButtons(*this);
    connect(formatList_, &QComboBox::currentIndexChanged, this, &CDlgConvert::FillListsForFormat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// The values reach the lists at the next InitDialog; a cancelled dialog leaves them as set here.
void CDlgConvert::SetChoice(int format, int depth, int compression) {
    format_ = format;
    depth_ = depth;
    compression_ = compression;
}

int CDlgConvert::DoModal() {
    InitDialog();
    return platform::RunModal(*this);
}

void CDlgConvert::InitDialog() {
    FillFormats(convert_choices::ShortFormatList());
    SelectValue(*formatList_, format_);
    // Selecting the format refills the lists through the signal only if the index changes. When
    // the first row stays selected there is no signal, so this call is needed.
    FillListsForFormat();
    // Format 0 means that no earlier choice is applied: depth and compression keep the rows their
    // lists select themselves.
    if (format_ == 0) return;
    SelectValue(*depthList_, depth_);
    SelectValue(*compressionList_, compression_);
}

void CDlgConvert::FillFormats(const std::vector<convert_choices::Row>& formats) {
    Fill(*formatList_, {formats, 0, true});
}

void CDlgConvert::FillListsForFormat() {
    const std::optional<convert_choices::FormatLists> lists =
        convert_choices::ListsFor(SelectedValue(*formatList_));
    // For a format without lists of its own the previous rows stay.
    if (!lists) return;
    Fill(*depthList_, lists->depth);
    Fill(*compressionList_, lists->compression);
}

void CDlgConvert::mouseDoubleClickEvent(QMouseEvent* event) {
    constexpr Qt::MouseButtons kBothButtons = Qt::LeftButton | Qt::RightButton;
    constexpr Qt::KeyboardModifiers kBothKeys = Qt::ShiftModifier | Qt::ControlModifier;
    // button() is the button that caused the event and buttons() are those held down, so the left
    // button must be held while the right one is double-clicked.
    if (event->button() != Qt::RightButton || (event->buttons() & kBothButtons) != kBothButtons ||
        (event->modifiers() & kBothKeys) != kBothKeys) {
        return QDialog::mouseDoubleClickEvent(event);
    }
    // The depth and compression lists follow the long list's first row, so
    // that they always belong to the format shown.
    FillFormats(convert_choices::LongFormatList());
    FillListsForFormat();
}

void CDlgConvert::accept() {
    format_ = SelectedValue(*formatList_);
    depth_ = SelectedValue(*depthList_);
    compression_ = SelectedValue(*compressionList_);
    QDialog::accept();
}
