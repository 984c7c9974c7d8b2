/*
 * Edits a document's date and, one page at a time, the words and dates of its pages through a
 * single set of fields. A page switch stores the fields into the page being left, then shows the
 * next one, whose words are read from the records on first sight. words_, states_ and the caller's
 * page vector run in parallel, indexed by page number minus 1, and shownPage_ tells whose edits
 * the fields hold. SetStack comes before DoModal, and the page vector must outlive the run at an
 * unchanged size.
 */
#include "panes/dlg_stack_property.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "panes/official_date_edits.h"
#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"
#include "platform/paths.h"

namespace {

// A sunken box for a date that is only read; the id goes into the object name, 10300 giving
// "c10300".
QLabel* Static(int id, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("c%1").arg(id));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

}  // namespace

// The entry is copied, but the records are held by reference and must outlive the dialog. chooser_
// has to be declared before fields_, which is built with it.
CDlgStackProperty::CDlgStackProperty(ThumbnailRecords& records, const ItemEntry& entry,
                                     QWidget* parent)
    : QDialog(parent),
      records_(records),
      entry_(entry),
      title_(new QLineEdit(this)),
      date_(new COfficialDateEdits(10297, this)),
      lastModified_(Static(10300, this)),
      lastAccessed_(Static(10301, this)),
      chooser_(new QComboBox(this)),
      fields_(new CPagePropertyFields(chooser_, this)) {
    setObjectName(QStringLiteral("StackProperty"));
    setWindowTitle(QStringLiteral("プロパティ"));
    title_->setObjectName(QStringLiteral("c10296"));
    title_->setReadOnly(true);
    chooser_->setObjectName(QStringLiteral("c10295"));
    // The chooser asks for the width of 20 characters instead of that of its longest path, which
    // could stretch the dialog.
    chooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooser_->setMinimumContentsLength(20);
    connect(chooser_, &QComboBox::currentIndexChanged, this, &CDlgStackProperty::OnPageChosen);

    auto* document = new QGridLayout;
    document->addWidget(new QLabel(QStringLiteral("タイトル"), this), 0, 0);
    document->addWidget(title_, 0, 1);
    document->addWidget(new QLabel(QStringLiteral("正式発行日"), this), 1, 0);
    document->addWidget(date_, 1, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("最終\n更新日"), this));
    dates->addWidget(lastModified_, 1);
    dates->addWidget(new QLabel(QStringLiteral("最終\n参照日"), this));
    dates->addWidget(lastAccessed_, 1);
    document->addLayout(dates, 2, 0, 1, 2);
    document->setColumnStretch(1, 1);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* pagePart = new QVBoxLayout(frame);
    pagePart->addWidget(fields_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(document);
    layout->addWidget(frame);
    layout->addWidget(platform::MakeOkCancelButtons(*this));
    resize(480, sizeHint().height());
}

void CDlgStackProperty::SetStack(const StackInfo& stack, const std::string& folderPath,
                                 std::vector<ItemInfo>& pages) {
    folderPath_ = folderPath;
    pages_ = &pages;
    words_.assign(pages.size(), PageWords{});
    states_.assign(pages.size(), kNotLoaded);
    curPageNo_ = stack.CurPageNo;
    title_->setText(QString::fromStdString(stack.StackTitle));
    title_->setCursorPosition(0);
    date_->SetTexts(SplitDate(stack.OfficialDate));
    lastModified_->setText(QString::fromStdString(DayText(stack.LastModifiedDate)));
    lastAccessed_->setText(QString::fromStdString(DayText(stack.LastAccessedDate)));
}

int CDlgStackProperty::DoModal() {
    InitDialog();
    return platform::RunModal(*this);
}

void CDlgStackProperty::InitDialog() {
    // The first item added makes the chooser announce a new index, and OnPageChosen would then
    // show page 1 and read its words for nothing. The blocker lasts to the end of the method, so
    // ShowPage is called by hand.
    const QSignalBlocker quiet(chooser_);
    chooser_->clear();
    shownPage_ = 0;
    if (pages_ == nullptr || pages_->empty()) return;
    for (std::size_t index = 0; index < pages_->size(); ++index) {
        const std::string path = platform::JoinPath(folderPath_, ItemFileName((*pages_)[index]));
        // The item data is the 1-based page number, which leaves 0 free to mean no page.
        chooser_->addItem(QString::fromStdString(path), static_cast<int>(index) + 1);
    }
    const int shown = chooser_->findData(curPageNo_);
    // A current page number that is not in the chooser falls back to the first page.
    chooser_->setCurrentIndex(shown == -1 ? 0 : shown);
    ShowPage(chooser_->currentData().toInt());
}

DateTexts CDlgStackProperty::OfficialDate() const {
    return date_->Texts();
}

void CDlgStackProperty::accept() {
    // Checked before storing, so that a refused date never reaches the page record.
    if (!DatesValid()) return TellInvalidDate();
    StoreShownPage();
    QDialog::accept();
}

void CDlgStackProperty::OnPageChosen(int row) {
    const int pageNo = chooser_->itemData(row).toInt();
    // A row without data, such as -1, reads as page 0.
    if (pageNo == shownPage_ || pageNo == 0) return;
    // A page left with a date that is no date would be stored as it stands:
    // the switch is refused and the chooser names the shown page again.
    if (shownPage_ != 0 && !IsValidDate(fields_->OfficialDate())) {
        const QSignalBlocker quiet(chooser_);
        chooser_->setCurrentIndex(chooser_->findData(shownPage_));
        return TellInvalidDate();
    }
    // The order matters: storing needs the old fields and the old shownPage_, and ShowPage
    // replaces both.
    StoreShownPage();
    ShowPage(pageNo);
}

void CDlgStackProperty::StoreShownPage() {
    if (shownPage_ == 0) return;
    const auto index = static_cast<std::size_t>(shownPage_ - 1);
    ItemInfo& page = (*pages_)[index];
    const PageWords words = fields_->Words();
    const std::int32_t date = JoinDate(fields_->OfficialDate());
    // An untouched page leaves here and stays kLoaded. Once a page is kChanged it remains so, even
    // when the user types the old text back.
    if (words == words_[index] && date == page.OfficialDate) return;
    words_[index] = words;
    // This goes straight into the caller's record, on a page switch as well as on OK, so a later
    // Cancel does not take it back.
    page.OfficialDate = date;
    states_[index] = kChanged;
}

void CDlgStackProperty::ShowPage(int pageNo) {
    const auto index = static_cast<std::size_t>(pageNo - 1);
    const ItemInfo& page = (*pages_)[index];
    // Words are read once per page; reading them again on a return would overwrite the edits kept
    // in words_.
    if (states_[index] == kNotLoaded) {
        words_[index] = ReadPageWords(records_, entry_, page.ItemNo);
        states_[index] = kLoaded;
    }
    const std::string path = platform::JoinPath(folderPath_, ItemFileName(page));
    fields_->Show(MakePageTexts(page, words_[index], ReadPageImageFacts(records_, page, path)));
    shownPage_ = pageNo;
}

bool CDlgStackProperty::DatesValid() const {
    // A document without pages has no page shown, and then its own date alone decides.
    return (shownPage_ == 0 || IsValidDate(fields_->OfficialDate())) && IsValidDate(date_->Texts());
}
