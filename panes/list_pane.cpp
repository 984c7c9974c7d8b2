/*
 * Shows the entries of the item holder as rows and renames them in place. A row number and a
 * holder index are different things once the list is sorted, so a row is turned into its entry
 * through the model before the holder is asked. A title edit starts from a slow click, the edit
 * key or a posted message, passes through edit and OnBeginLabelEdit, and its text reaches
 * OnEndLabelEdit, which has RenameEntry change the records and files; a refusal that was warned
 * about reopens the editor. The mouse handlers share a few flags that tell such a click from a
 * drag, a double-click and a press that only ends an edit.
 */
#include "panes/list_pane.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <utility>

#include "app/core/profile_store.h"
#include "app/core/settings_block.h"
#include "import/import_names.h"
#include "panes/document_opening.h"
#include "panes/list_row_delegate.h"
#include "panes/page_row_icons.h"
#include "panes/pane_host.h"
#include "panes/thumbnail_records.h"
#include "platform/private_messages.h"
#include "platform/prompter.h"
#include "store/rename_page_files.h"
#include "store/title_rule.h"

namespace {

using list_pane_rows::kColumnCount;

constexpr std::array<int, kColumnCount> kDefaultWidths = {150, 50, 50, 70, 70, 70};
constexpr int kWidestColumn = 4000;
const std::string kRenameCaption = "タイトルの変更";

std::string WidthKey(int column) {
    return "ListPaneWidth" + std::to_string(column);
}

// The day as one number, year * 10000 + month * 100 + day: month 3 and day 5 add 305 to the year's
// part, so a later day is always a larger number.
std::int32_t Today() {
    const QDate today = QDate::currentDate();
    return today.year() * 10000 + today.month() * 100 + today.day();
}

// Goes through QString so that Unicode spaces, such as the full-width one, are trimmed too; a trim
// by bytes would miss them.
std::string Trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

// The text shown for a refused rename of `shown` (a single item's with its
// extension).
std::string RefusalText(CListPane::RenameResult result, const std::string& shown) {
    using R = CListPane::RenameResult;
    // Done and FailureShown have no text of their own and would fall to the default;
    // OnEndLabelEdit returns before asking for either.
    switch (result) {
        case R::StackTitleTaken:
        case R::ItemTitleTaken:
            return "フォルダ内に同名のタイトル「 " + shown +
                   " 」が存在します。\n別のタイトルを指定してください。";
        case R::StackForbiddenCharacter:
        case R::ItemForbiddenCharacter:
            return "タイトルには " + std::string(kTitleForbiddenSecond) +
                   std::string(kTitleForbiddenFirst) + " を含めないでください。";
        case R::StackTitleTooLong:
        case R::ItemTitleTooLong:
            return "タイトルが長すぎます。";
        case R::StackTitleEmpty:
        case R::ItemTitleEmpty:
            return "タイトルを入力して下さい。";
        case R::NoExtension:
        case R::ExtensionEmpty:
            return "タイトルには、ファイル形式に対応した拡張子も指定してください。";
        case R::ExtensionTooLong:
            return "タイトルの拡張子が長すぎます。";
        case R::FileNameTaken:
            return "フォルダ内に同名のファイル「 " + shown +
                   " 」が存在します。\n別のタイトルを指定してください。";
        case R::ReadOnly:
            return "このファイルは書き込み禁止です。";
        case R::TextRenameFailed:
            return "アタッチテキストの名前の変更に失敗しました。";
        case R::BadPath:
            return "パスが不正です。(LPE:01)";
        default:
            return "error";
    }
}

// Turns the outcome of renaming the files into the pane's result. Failed gives the same answer as
// NameTaken. RenameItem asks only when the outcome is not Renamed, so Done is not reached from
// there.
CListPane::RenameResult FileRefusal(PageRenameOutcome outcome) {
    using R = CListPane::RenameResult;
    switch (outcome) {
        case PageRenameOutcome::ReadOnly:
            return R::ReadOnly;
        case PageRenameOutcome::NameTooLong:
            return R::ItemTitleTooLong;
        case PageRenameOutcome::TextFailed:
            return R::TextRenameFailed;
        case PageRenameOutcome::NameTaken:
        case PageRenameOutcome::Failed:
            return R::FileNameTaken;
        case PageRenameOutcome::Renamed:
            break;
    }
    return R::Done;
}

// The two named codes are matched first, then a positive value means a forbidden character and
// anything else passes.
CListPane::RenameResult StackTitleRefusal(int checked) {
    using R = CListPane::RenameResult;
    if (checked == kNameEmptyTitle) return R::StackTitleEmpty;
    if (checked == kNameTitleTooLong) return R::StackTitleTooLong;
    return checked > 0 ? R::StackForbiddenCharacter : R::Done;
}

// Stricter than the check for stacks: only 0 passes, and a code without a case of its own counts
// as a forbidden character.
CListPane::RenameResult ItemNameRefusal(int checked) {
    using R = CListPane::RenameResult;
    switch (checked) {
        case 0:
            return R::Done;
        case kNameEmptyTitle:
            return R::ItemTitleEmpty;
        case kNameTitleTooLong:
        case kNameTooLongForTextFile:
            return R::ItemTitleTooLong;
        case kNameEmptyExtension:
            return R::ExtensionEmpty;
        case kNameExtensionTooLong:
            return R::ExtensionTooLong;
        default:
            return R::ItemForbiddenCharacter;
    }
}

}  // namespace

CListPane::CListPane(ThumbnailRecords& records, PaneHost& host, ProfileStore* profile,
                     QWidget* parent)
    : QTreeView(parent), records_(records), host_(host), profile_(profile), model_(this) {
    setRootIsDecorated(false);
    // Lets the view measure one row and use its height for all of them, which holds only while
    // every row is equally high.
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Rows are dragged by the pane's own tracking; files come from file
    // managers; moves without a button report the row under the pointer.
    setDragEnabled(false);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    titleClick_.setSingleShot(true);
    // The row is checked again because the list may have been emptied or shortened while the timer
    // ran.
    connect(&titleClick_, &QTimer::timeout, this, [this] {
        if (clickedRow_ >= 0 && clickedRow_ < RowCount()) edit(model_.index(clickedRow_, 0));
    });
    setFrameShape(QFrame::StyledPanel);
    setModel(&model_);
    setItemDelegate(new ListRowDelegate(*this));
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    // A stretched last column would take its width from the window, and the destructor would then
    // store that width in the profile.
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(sortColumn_, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int column) { SortRows(column, false); });
    // Comes after setModel, since the header has no sections to size before it has a model.
    ReadColumnWidths();
}

CListPane::~CListPane() {
    // The header still exists here, because the base class is destroyed only after this body has
    // run.
    WriteColumnWidths();
}

void CListPane::ReadColumnWidths() {
    for (int column = 0; column < kColumnCount; ++column) {
        const int fallback = kDefaultWidths[static_cast<std::size_t>(column)];
        const int stored =
            profile_ != nullptr ? profile_->GetInt(WidthKey(column), fallback) : fallback;
        // A stored width counts only from 1 to 4000: for the first column both 0 and 4001 give
        // 150, the default.
        setColumnWidth(column, stored > 0 && stored <= kWidestColumn ? stored : fallback);
    }
}

void CListPane::WriteColumnWidths() {
    if (profile_ == nullptr) return;
    for (int column = 0; column < kColumnCount; ++column)
        profile_->WriteInt(WidthKey(column), columnWidth(column));
    profile_->Sync();
}

void CListPane::DeleteAllRows() {
    model_.Clear();
    // The next fill may put another document under the same index, so an equal index must not pass
    // for one already reported.
    hoveredEntry_ = kNothingReported;
}

void CListPane::AddRow(int index, const StackInfo* stack, const ItemInfo& item) {
    UpdateRow(index, stack, &item);
}

void CListPane::UpdateRow(int index, const StackInfo* stack, const ItemInfo* item) {
    const ItemEntry& entry = records_.Holder().GetAt(index);
    StackInfo readStack;
    ItemInfo readItem;
    // A failure to read the page is shown and the row is still filled, while a failure to read
    // both records leaves the row as it was.
    if (stack != nullptr && item == nullptr) {
        readStack = *stack;
        ShowFailure(records_.Stack2Item(entry, stack->CurPageNo, readItem));
    } else if (stack == nullptr && item == nullptr) {
        if (ShowFailure(records_.GetObjectInfo(entry, readStack, readItem))) return;
    } else {
        readItem = *item;
        if (stack != nullptr) readStack = *stack;
    }
    // The entry's kind decides between the stack's and the item's look, not which records were
    // passed in.
    const bool isStack = entry.Kind == ObjectKey::kStack;
    model_.SetRow(
        index, isStack ? page_row_icons::kStack : page_row_icons::IconId(readItem),
        list_pane_rows::MakeRowTexts(isStack ? &readStack : nullptr, readItem, ShowsExtensions()));
}

void CListPane::SortRows(int column, bool showCount) {
    if (column != -1) {
        // Must run before sortColumn_ changes, as it compares with the old column. From column 0
        // ascending, 0 gives descending and 0 again ascending; column 3 then starts ascending.
        // With -1 both settings stay, and the rows are only put in order again, as after a refill.
        descending_ = column == sortColumn_ && !descending_;
        sortColumn_ = column;
    }
    model_.Sort(sortColumn_, descending_);
    header()->setSortIndicator(sortColumn_, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (showCount) emit countReported(RowCount());
}

QPoint CListPane::ScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// A scroll bar clamps a value to its current range, so the rows must be back in the list before
// this is called.
void CListPane::RestoreScrollPosition(QPoint position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

void CListPane::SelectOnlyEntry(int index) {
    const int row = model_.RowOf(index);
    // An entry without a row leaves the selection and the scroll position alone.
    if (row < 0) return;
    const QModelIndex found = model_.index(row, 0);
    scrollTo(found, QAbstractItemView::EnsureVisible);
    selectionModel()->setCurrentIndex(
        found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Walks the rows from the top, so the indices come in the order shown and not in ascending order.
std::vector<int> CListPane::SelectedEntries() const {
    std::vector<int> selected;
    for (int row = 0; row < RowCount(); ++row) {
        if (selectionModel()->isRowSelected(row, {})) selected.push_back(model_.EntryAt(row));
    }
    return selected;
}

int CListPane::FirstSelected() const {
    const std::vector<int> selected = SelectedEntries();
    return selected.empty() ? -1 : selected.front();
}

bool CListPane::ShowsExtensions() const {
    return records_.Settings().KankyoShowExtMode != 0;
}

bool CListPane::ShowFailure(std::int32_t code) {
    return records_.ShowFailure(code);
}

void CListPane::RemoveEntries(std::vector<int> indices) {
    // Sorted and without duplicates, the entries can be removed from the highest index down, so
    // that no removal shifts one still to come. For 5, 2, 2 the list becomes 2, 5 and entry 5 goes
    // first; had 2 gone first, the old entry 5 would stand at 4. The model gets the same list of
    // old indices to renumber its rows.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    ItemHolder& holder = records_.Holder();
    for (auto index = indices.rbegin(); index != indices.rend(); ++index)
        holder.RemoveAt(*index);
    model_.RemoveEntries(indices);
}

void CListPane::OpenItem(int index) {
    document_opening::OpenDocument(records_, host_, index);
}

void CListPane::mousePressEvent(QMouseEvent* event) {
    // A press that ends a title's edit (the focus moving to the list ended
    // it already, or ends it now) goes no further, nor does its release.
    if (labelEditing_ || std::exchange(pressEndedEdit_, false)) {
        // The release comes as a separate event, so this mark has to outlive the press;
        // mouseReleaseEvent takes it back.
        releaseSwallowed_ = true;
        return setFocus();
    }
    if (DragTakesPress(*event)) return;
    const QModelIndex hit = indexAt(event->position().toPoint());
    // Asked before the base class handles the press, which selects the row. Asked later, the first
    // click on an unselected row would already count as a click on a selected title.
    const bool titleOfSelected = hit.isValid() && hit.column() == list_pane_rows::kTitleColumn &&
                                 event->button() == Qt::LeftButton &&
                                 event->modifiers() == Qt::NoModifier &&
                                 selectionModel()->isRowSelected(hit.row(), {});
    pressedSelectedRow_ = titleOfSelected ? hit.row() : -1;
    // A new press calls off the edit that an earlier click was waiting to start.
    titleClick_.stop();
    QTreeView::mousePressEvent(event);
}

void CListPane::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(releaseSwallowed_, false)) return;
    if (DragTakesRelease(*event)) return;
    QTreeView::mouseReleaseEvent(event);
    const QModelIndex hit = indexAt(event->position().toPoint());
    // Press and release must be on the same row, and the press must have been on the title of a
    // selected one.
    if (pressedSelectedRow_ < 0 || !hit.isValid() || hit.row() != pressedSelectedRow_) return;
    clickedRow_ = pressedSelectedRow_;
    // Waits as long as a second click could still make this a double-click, which opens the
    // document instead.
    titleClick_.start(QApplication::doubleClickInterval());
}

void CListPane::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click's release may have started the timer, and a second release follows this
    // event. Stopping the timer and forgetting the pressed row keep either from opening the title
    // editor over a document just opened.
    titleClick_.stop();
    pressedSelectedRow_ = -1;
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (!hit.isValid()) return;
    OpenItem(model_.EntryAt(hit.row()));
    QTreeView::mouseDoubleClickEvent(event);
}

const ItemEntry& CListPane::EntryOfRow(int row) {
    return records_.Holder().GetAt(model_.EntryAt(row));
}

bool CListPane::IsItemRow(int row) {
    return EntryOfRow(row).Kind == ObjectKey::kItem;
}

bool CListPane::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!index.isValid() || state() == EditingState) return QTreeView::edit(index, trigger, event);
    // The view also offers triggers that are not enabled, and those must not mark the pane as
    // editing. A direct call of edit with only an index arrives as AllEditTriggers and passes.
    if (trigger != AllEditTriggers && (editTriggers() & trigger) == 0)
        return QTreeView::edit(index, trigger, event);
    // Whatever column is current, the title is what gets edited.
    const QModelIndex title = model_.index(index.row(), list_pane_rows::kTitleColumn);
    if (!OnBeginLabelEdit(title.row())) return false;
    if (QTreeView::edit(title, AllEditTriggers, event)) return true;
    // No editor opened, so closeEditor will not come to clear what OnBeginLabelEdit set.
    labelEditing_ = false;
    host_.SetLabelEditing(false);
    return false;
}

bool CListPane::OnBeginLabelEdit(int row) {
    // With extensions shown, an item's label must hold a dot, because EditText cuts it at the last
    // one. A refusal here leaves the editing marks unset.
    if (IsItemRow(row) && ShowsExtensions() &&
        model_.TextAt(row, list_pane_rows::kTitleColumn).find('.') == std::string::npos)
        return false;
    labelEditing_ = true;
    host_.SetLabelEditing(true);
    return true;
}

std::string CListPane::EditText(int row) const {
    const std::string& label = model_.TextAt(row, list_pane_rows::kTitleColumn);
    const ItemEntry& entry = records_.Holder().GetAt(model_.EntryAt(row));
    if (entry.Kind != ObjectKey::kItem || !ShowsExtensions()) return label;
    // Only the last dot counts: "plan.v2.tif" is edited as "plan.v2", and OnEndLabelEdit puts the
    // extension back.
    return label.substr(0, label.rfind('.'));
}

void CListPane::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // A press gave the focus away from the editor: the press, handed on
    // next, is to end the edit only. The mark lasts to the end of the event.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        pressEndedEdit_ = true;
        // Queued, so it runs after the current press has been delivered. Without it the mark could
        // swallow a later, unrelated press.
        QMetaObject::invokeMethod(
            this, [this] { pressEndedEdit_ = false; }, Qt::QueuedConnection);
    }
    // Cleared before the base class acts on the hint: for EditNextItem it may open another editor,
    // whose start sets both marks again.
    labelEditing_ = false;
    host_.SetLabelEditing(false);
    QTreeView::closeEditor(editor, hint);
}

// Works with three strings: oldLabel and newLabel are compared as full names, and newLabel is what
// gets stored, while shown is what the row will display.
void CListPane::OnEndLabelEdit(int row, const std::string& text) {
    std::string oldLabel = Trimmed(model_.TextAt(row, list_pane_rows::kTitleColumn));
    std::string newLabel = Trimmed(text);
    std::string shown = newLabel;
    if (IsItemRow(row)) {
        if (!records_.KeepFolderCurrent()) return;
        StackInfo stack;
        ItemInfo item;
        if (ShowFailure(records_.GetObjectInfo(EntryOfRow(row), stack, item))) return;
        // The extension comes from the record, not from the typed text. For "scan.tif" changed to
        // "plan", newLabel is "plan.tif" either way. With extensions shown, oldLabel already is
        // "scan.tif" and shown becomes "plan.tif"; with them hidden, oldLabel is completed to
        // "scan.tif" and shown stays "plan".
        const std::string extension = "." + item.ItemExt;
        (ShowsExtensions() ? shown : oldLabel) += extension;
        newLabel += extension;
    }
    // An unchanged title ends here, so neither the dates nor the files are touched.
    if (oldLabel == newLabel) return;
    std::int32_t date = 0;
    const RenameResult result = RenameEntry(row, newLabel, date);
    if (result == RenameResult::Done) {
        // The holder's entry is brought in line by hand, so that the list need not be filled again
        // after a rename.
        ItemEntry& entry = records_.Holder().GetAt(model_.EntryAt(row));
        entry.Name = newLabel;
        entry.LastModifiedDate = date;
        entry.LastAccessedDate = date;
        model_.SetText(row, list_pane_rows::kModifiedDateColumn, list_pane_rows::DateText(date));
        model_.SetText(row, list_pane_rows::kTitleColumn, shown);
        return;
    }
    if (result == RenameResult::FailureShown) return;
    platform::Warn(RefusalText(result, newLabel), kRenameCaption);
    // Posted rather than called, so that this edit can finish first; event() opens the editor
    // again and checks that the row still exists.
    platform::PostPrivateMessage(this, WM_LIST_REEDIT_LABEL, row, 0);
}

CListPane::RenameResult CListPane::RenameEntry(int row, const std::string& newLabel,
                                               std::int32_t& date) {
    const ItemEntry& entry = EntryOfRow(row);
    // Set before the rename is tried, so the caller may use it only when the result is Done.
    date = Today();
    if (entry.Kind == ObjectKey::kStack) return RenameStack(entry, newLabel, date);
    return RenameItem(entry, newLabel, date);
}

CListPane::RenameResult CListPane::RenameStack(const ItemEntry& entry, const std::string& title,
                                               std::int32_t today) {
    if (!records_.KeepFolderCurrent()) return RenameResult::BadPath;
    StackInfo stack;
    if (ShowFailure(records_.GetStackInfo(entry, stack))) return RenameResult::FailureShown;
    if (const RenameResult refused = StackTitleRefusal(ValidateTitle(title));
        refused != RenameResult::Done)
        return refused;
    std::int32_t found = 0;
    std::int32_t stackNo = 0;
    if (ShowFailure(records_.FindStack(entry, title, found, stackNo)))
        return RenameResult::FailureShown;
    // Finding the stack itself is no clash: stack 7 may take a title found on stack 7, but not one
    // found on stack 9.
    if (found != 0 && stackNo != stack.StackNo) return RenameResult::StackTitleTaken;
    stack.StackTitle = title;
    stack.LastModifiedDate = today;
    stack.LastAccessedDate = today;
    if (ShowFailure(records_.SetStackInfo(entry, stack, fieldmask::kStackRenamed)))
        return RenameResult::FailureShown;
    return RenameResult::Done;
}

// All checks come first, then the files are renamed and the record is written last. A refusal by a
// check thus leaves files and record as they were, and only a failed write of the record needs the
// files' rename undone.
CListPane::RenameResult CListPane::RenameItem(const ItemEntry& entry, const std::string& name,
                                              std::int32_t today) {
    // Nothing typed gets the same answer as for a document.
    if (name.empty()) return RenameResult::StackTitleEmpty;
    // Split at the last dot: "a.b.tif" gives the title "a.b" and the extension "tif".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return RenameResult::NoExtension;
    const std::string title = name.substr(0, dot);
    const std::string extension = name.substr(dot + 1);
    if (!records_.KeepFolderCurrent()) return RenameResult::BadPath;
    StackInfo stack;
    ItemInfo item;
    if (ShowFailure(records_.GetObjectInfo(entry, stack, item))) return RenameResult::FailureShown;
    // The folder sets how long a file name may be, so it is needed before the title is checked.
    const std::string folder = records_.FolderOf(entry);
    if (const RenameResult refused =
            ItemNameRefusal(ValidateTitleAndExt(title, extension, FileNameLimit(folder)));
        refused != RenameResult::Done)
        return refused;
    std::int32_t found = 0;
    std::int32_t itemNo = 0;
    if (ShowFailure(records_.FindItem(entry, title, extension, found, itemNo)))
        return RenameResult::FailureShown;
    // A change of case only finds the item itself.
    if (found != 0 && itemNo != item.ItemNo) return RenameResult::ItemTitleTaken;
    // Taken before the record's title and extension change below, since both the rename and its
    // undoing need the old name.
    const std::string oldName = ItemFileName(item);
    const PageRename renamed = RenamePageFiles(folder, oldName, name, item.TextExt);
    if (renamed.outcome != PageRenameOutcome::Renamed) return FileRefusal(renamed.outcome);
    item.Title = title;
    item.ItemExt = extension;
    item.LastModifiedDate = today;
    item.LastAccessedDate = today;
    if (ShowFailure(records_.SetItemInfo(entry, item, fieldmask::kItemRenamed))) {
        // The record still names the old files: they take their names back.
        UndoPageRename(folder, oldName, name, item.TextExt, renamed);
        return RenameResult::FailureShown;
    }
    return RenameResult::Done;
}

bool CListPane::event(QEvent* event) {
    if (const platform::PrivateMessageEvent* message = platform::AsPrivateMessage(event)) {
        if (message->message() == WM_COMMAND) {
            // A command the pane does not have is dropped, yet the message still counts as
            // handled.
            if (const int id = static_cast<int>(message->wParam()); HasCommand(id)) OnCommand(id);
            return true;
        }
        if (message->message() != WM_LIST_REEDIT_LABEL) return false;
        const int row = static_cast<int>(message->wParam());
        // The message was posted, so its row may have gone in the meantime.
        if (message->lParam() == 0 && row >= 0 && row < RowCount()) {
            setFocus();
            // AllEditTriggers gets past the trigger check in edit, as only the edit key is enabled
            // for the view.
            edit(model_.index(row, 0), AllEditTriggers, nullptr);
        }
        return true;
    }
    return QTreeView::event(event);
}
