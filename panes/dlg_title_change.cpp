/*
 * Edits a document's title and its page titles in memory and carries the changes out on OK.
 * InitDialog loads the records, then row edits, the title edit and the batch naming change rows_
 * and stack_.StackTitle, and Store finally plans the moves from names_, the names as loaded, to
 * rows_. pages_, names_, rows_ and the list's rows share one index and must stay the same length.
 * rows_ and stack_.StackTitle hold the last accepted texts, to which a refused edit falls back.
 */
#include "panes/dlg_title_change.h"

#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "import/import_names.h"
#include "panes/dlg_batch_title.h"
#include "panes/page_row_icons.h"
#include "panes/thumbnail_records.h"
#include "panes/title_change_folder.h"
#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"
#include "platform/ole_date.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/item_entry.h"
#include "store/title_rule.h"

namespace {

constexpr char kCaption[] = "タイトル変更";
// What the batch base leaves of a file name for the page suffixes, the
// extension and the attached text's name.
constexpr std::size_t kBatchSuffixRoom = 15;

std::string Forbidden(const char* what) {
    return std::string(kTitleForbiddenFirst) + std::string(kTitleForbiddenSecond) + "の文字は" +
           what + "には使用できません。";
}

// Shows a failure of a records call; true when there was one.
bool Failed(ThumbnailRecords& records, std::int32_t code) {
    // A code without a text shows no message but still counts as a failure.
    if (const std::optional<std::string> text = records.FailureText(code)) platform::Warn(*text);
    return code != 0;
}

}  // namespace

CDlgTitleChange::CDlgTitleChange(ThumbnailRecords& records, const ItemEntry& entry, QWidget* parent)
    : QDialog(parent),
      records_(records),
      entry_(entry),
      list_(new QTreeWidget(this)),
      titleEdit_(new QLineEdit(this)),
      batchButton_(new QPushButton(QStringLiteral("一括変更"), this)) {
    setObjectName(QStringLiteral("TitleChange"));
    setWindowTitle(QString::fromUtf8(kCaption));
    list_->setObjectName(QStringLiteral("c10082"));
    list_->setColumnCount(1);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    titleEdit_->setObjectName(QStringLiteral("c10081"));
    titleEdit_->installEventFilter(this);
    batchButton_->setObjectName(QStringLiteral("c10083"));
    // Push buttons in a QDialog are auto-default, so Enter could start the batch; this takes the
    // button out of that choice.
    batchButton_->setAutoDefault(false);
    connect(list_, &QTreeWidget::itemClicked, this, &CDlgTitleChange::OnRowClicked);
    connect(list_, &QTreeWidget::itemChanged, this, &CDlgTitleChange::OnRowChanged);
    connect(batchButton_, &QPushButton::clicked, this, &CDlgTitleChange::OnBatch);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("文書タイトル"), this), 0, 0);
    layout->addWidget(titleEdit_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("頁タイトル"), this), 1, 0, Qt::AlignTop);
    layout->addWidget(list_, 1, 1);
    layout->addWidget(batchButton_, 2, 1, Qt::AlignLeft);
    layout->addWidget(platform::MakeOkCancelButtons(*this), 3, 0, 1, 2);
    resize(420, 360);
}

// Defined where TitleChangeFolder is a complete type, which deleting it through the unique_ptr
// requires.
CDlgTitleChange::~CDlgTitleChange() = default;

int CDlgTitleChange::DoModal() {
    if (!InitDialog()) return QDialog::Rejected;
    return platform::RunModal(*this);
}

bool CDlgTitleChange::InitDialog() {
    const WaitCursor wait;
    pages_.clear();
    // The first failure ends the chain, so at most one message is shown and the dialog does not
    // open.
    if (Failed(records_, records_.GetStackInfo(entry_, stack_)) ||
        Failed(records_, records_.GetPages(entry_, pages_)))
        return false;
    names_.clear();
    rows_.clear();
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (const ItemInfo& page : pages_) {
        names_.push_back({page.Title, page.ItemExt, page.TextExt});
        rows_.push_back(page.Title);
        auto* item = new QTreeWidgetItem({QString::fromStdString(page.Title)});
        item->setIcon(0, page_row_icons::Icon(page_row_icons::IconId(page)));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        items.append(item);
    }
    // Texts, icons and flags are set before the items join the list, so filling it sends no
    // itemChanged and queues no checks.
    list_->addTopLevelItems(items);
    // Made from the filled pages_, and anew at each opening. Row checks, batch and Store all go
    // through it, so it has to exist before a title can be edited.
    folder_ = std::make_unique<TitleChangeFolder>(records_, entry_, pages_);
    titleEdit_->setText(QString::fromStdString(stack_.StackTitle));
    editedRow_ = -1;
    return true;
}

// The list has its own edit triggers turned off, so a row's editor is opened here, by a click on a
// row other than the one opened last.
void CDlgTitleChange::OnRowClicked(QTreeWidgetItem* item) {
    const int row = list_->indexOfTopLevelItem(item);
    if (row == editedRow_) return;
    editedRow_ = row;
    list_->editItem(item);
}

void CDlgTitleChange::OnRowChanged(QTreeWidgetItem* item) {
    const int row = list_->indexOfTopLevelItem(item);
    // After the editor has gone: a message shown while it commits would
    // take its focus and make it commit again.
    QMetaObject::invokeMethod(
        this, [this, row] { EndLabelEdit(row); }, Qt::QueuedConnection);
}

void CDlgTitleChange::EndLabelEdit(int row) {
    // The row comes through a queued call, so it is checked against the present rows; it is -1
    // when the item was not found in the list.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    const QString shown = list_->topLevelItem(row)->text(0);
    // SetRowText below changes the item and so queues this method again; that call finds the list
    // and rows_ equal and stops here, which ends the cycle.
    if (shown.toStdString() == rows_[static_cast<std::size_t>(row)]) return;
    const std::string title = shown.trimmed().toStdString();
    if (const std::optional<std::string> refusal = PageTitleRefusal(row, title)) {
        SetRowText(row, rows_[static_cast<std::size_t>(row)]);
        return platform::Warn(*refusal, kCaption);
    }
    rows_[static_cast<std::size_t>(row)] = title;
    SetRowText(row, title);
}

std::optional<std::string> CDlgTitleChange::PageTitleRefusal(int row,
                                                             const std::string& title) const {
    const auto index = static_cast<std::size_t>(row);
    const ItemInfo& page = pages_[index];
    if (folder_->IsReadOnly(page)) return "この頁は書き込み禁止になっています。";
    const int rule = ValidateTitle(title);
    // The room for a title also depends on the page's extension and the folder's name limit, so a
    // title that passes the general rule may still be too long for this page.
    if (rule == kNameTitleTooLong ||
        title.size() > title_change::TitleLimit(page.ItemExt, folder_->NameLimit()))
        return "頁名が長すぎます。";
    if (rule == kNameEmptyTitle) return "頁名を入力してください。";
    if (rule != 0) return Forbidden("タイトル");
    // An unchanged title gets this far when only spaces were typed around it; it needs no search
    // for a clash.
    if (title != rows_[index] && !title_change::IsFree(index, title, rows_, names_, *folder_))
        return "同名のタイトルが存在します。";
    return std::nullopt;
}

void CDlgTitleChange::SetRowText(int row, const std::string& text) {
    list_->topLevelItem(row)->setText(0, QString::fromStdString(text));
}

bool CDlgTitleChange::eventFilter(QObject* watched, QEvent* event) {
    if (watched == titleEdit_ && event->type() == QEvent::FocusOut) {
        // Leaving the program's window or opening a menu leaves the edit
        // as it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            TakeDocumentTitle(titleEdit_->text().toStdString());
    }
    return QDialog::eventFilter(watched, event);
}

bool CDlgTitleChange::TakeDocumentTitle(const std::string& title) {
    // An unchanged title passes without any check, so a title loaded from the records cannot hold
    // up OK.
    if (title == stack_.StackTitle) return true;
    if (const std::optional<std::string> refusal = DocumentTitleRefusal(title)) {
        // Put back before the message takes the focus from the edit.
        titleEdit_->setText(QString::fromStdString(stack_.StackTitle));
        // An empty refusal stands for a failed lookup that has no text: the title is put back
        // without a message.
        if (!refusal->empty()) platform::Warn(*refusal, kCaption);
        return false;
    }
    stack_.StackTitle = title;
    return true;
}

std::optional<std::string> CDlgTitleChange::DocumentTitleRefusal(const std::string& title) {
    const int rule = ValidateTitle(title);
    if (rule == kNameEmptyTitle) return "文書タイトルが入力されていません。";
    if (rule == kNameTitleTooLong) return "文書タイトルが長すぎます。";
    if (rule != 0) return Forbidden("文書タイトル");
    std::int32_t found = 0;
    std::int32_t stackNo = 0;
    const std::int32_t code = records_.FindStack(entry_, title, found, stackNo);
    if (code != 0) return records_.FailureText(code).value_or(std::string());
    // Finding this very document is no clash: after a change from A to B in the edit, typing A
    // again finds the stored title of the same StackNo.
    if (found != 0 && stackNo != stack_.StackNo)
        return "フォルダ内に同名の文書タイトルが存在します。";
    return std::nullopt;
}

// Derives the document title and the page titles from one base. The names change in memory and in
// the dialog only; nothing is renamed before OK.
void CDlgTitleChange::OnBatch() {
    CDlgBatchTitle batch(this);
    batch.SetBaseTitle(titleEdit_->text().toStdString());
    const std::size_t nameLimit = folder_->NameLimit();
    // The sizes are unsigned, so 10 - 15 would wrap to a huge limit; such a folder gives 0
    // instead. A name limit of 200 gives 185, which the batch dialog lowers to its own 180.
    batch.SetMaxLength(nameLimit > kBatchSuffixRoom ? nameLimit - kBatchSuffixRoom : 0);
    if (batch.DoModal() != QDialog::Accepted) return;
    setWindowTitle(QStringLiteral("タイトル変更(競合チェック中････)"));
    title_change::BatchNames named;
    {
        // The inner block ends the wait cursor before the warning below can open.
        const WaitCursor wait;
        const std::string& base = batch.BaseTitle();
        stack_.StackTitle = FreeDocumentTitle(base);
        titleEdit_->setText(QString::fromStdString(stack_.StackTitle));
        folder_->Rescan();
        std::vector<bool> readOnly;
        for (const ItemInfo& page : pages_)
            readOnly.push_back(folder_->IsReadOnly(page));
        named =
            title_change::NameBatch(base, rows_, names_, readOnly, *folder_, folder_->NameLimit());
        // rows_ and the list both hold the new names before the event loop runs again, so the
        // EndLabelEdit calls queued by SetRowText find them equal and neither check nor warn.
        rows_ = named.rows;
        for (std::size_t row = 0; row < rows_.size(); ++row)
            SetRowText(static_cast<int>(row), rows_[row]);
    }
    if (named.readOnlyLeft)
        platform::Warn("書き込み禁止により、\n変更できない頁がありました。", kCaption);
    setWindowTitle(QString::fromUtf8(kCaption));
}

// Tries the base itself, then the base with the suffixes for 2, 3 and so on, until a title is
// unused or belongs to this document. Each try starts from the base again, so suffixes do not pile
// up, and FitTitle is given the byte limit for title and suffix together.
std::string CDlgTitleChange::FreeDocumentTitle(const std::string& base) {
    std::string title = base;
    for (int n = 2;; ++n) {
        std::int32_t found = 0;
        std::int32_t stackNo = 0;
        // A folder that cannot be asked leaves the name to the checks of OK.
        if (records_.FindStack(entry_, title, found, stackNo) != 0 || found == 0 ||
            stackNo == stack_.StackNo)
            return title;
        title = title_change::FitTitle(base, UniqueSuffix(n), kTitleMaxBytes);
    }
}

// OK can arrive before a queued EndLabelEdit, so each row is settled here first. A refused row
// falls back to its last accepted title with a warning and OK goes on, whereas a refused document
// title keeps the dialog open.
void CDlgTitleChange::accept() {
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row)
        EndLabelEdit(row);
    // Enter pressed in the edit brings no FocusOut, so its text may not have been taken yet.
    if (!TakeDocumentTitle(titleEdit_->text().toStdString())) return;
    setWindowTitle(QStringLiteral("タイトル変更(タイトル変更中････)"));
    // The dialog closes with OK even when some titles could not be stored; Store has named them by
    // then.
    Store();
    setWindowTitle(QString::fromUtf8(kCaption));
    QDialog::accept();
}

// Writes the document's title first and then the pages. A failure does not stop the rest: the
// titles concerned are gathered and told in one message at the end.
void CDlgTitleChange::Store() {
    const WaitCursor wait;
    std::vector<std::string> failed;
    if (Failed(records_, records_.SetStackInfo(entry_, stack_, fieldmask::kStackTitle)))
        failed.push_back(stack_.StackTitle);
    // Comes before PlanStore, which consults the folder to plan the moves.
    folder_->Rescan();
    const std::vector<title_change::Move> moves =
        title_change::PlanStore(names_, rows_, *folder_, folder_->NameLimit());
    // The day is read once for the whole call, so pages renamed around midnight get the same one.
    for (std::string& name : folder_->Store(pages_, moves, platform::OleDate::Now().ToYmd()))
        failed.push_back(std::move(name));
    if (failed.empty()) return;
    std::string text = "次のタイトルに変更できませんでした。";
    for (const std::string& name : failed)
        text += "\n" + name;
    platform::Warn(text, kCaption);
}
