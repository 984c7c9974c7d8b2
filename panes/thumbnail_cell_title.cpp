// The thumbnail cell's in-place title editing: the editors over its caption
// lines and what their ends come to.
#include "panes/cell_title_rename.h"
#include "panes/message_key.h"
#include "panes/pane_host.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_records.h"
#include "panes/thumbnail_slot.h"
#include "panes/thumbnail_text_line.h"
#include "panes/thumbnail_title_edit.h"
#include "platform/ole_date.h"
#include "platform/prompter.h"

namespace {

// How far the editor reaches right of its caption line, within the pane.
constexpr int kEditorWidening = 20;

}  // namespace

CThumbnailTitleEdit* CThumbnailCell::TitleEditor(int type) const {
    if (type == CThumbnailTextLine::kDocumentTitle) return documentTitleEdit_;
    if (type == CThumbnailTextLine::kPageTitle) return pageTitleEdit_;
    return nullptr;
}

void CThumbnailCell::BeginTitleEdit(int type) {
    const bool document = type == CThumbnailTextLine::kDocumentTitle;
    if (slot_ == nullptr || (!document && type != CThumbnailTextLine::kPageTitle)) return;
    if (document && !IsDocument()) return;
    const ObjectKey key = Key();
    if (FolderMode() && !Records().KeepFolderCurrent()) {
        return platform::Warn("パスが不正です。(TSE:01)");
    }
    // Making the folder current may have bound the cell anew.
    if (slot_ == nullptr || Key() != key) return;
    QPointer<CThumbnailTitleEdit>& field = document ? documentTitleEdit_ : pageTitleEdit_;
    delete field.data();
    const std::optional<std::string> text = cell_title::StoredTitle(Records(), Entry(), document);
    if (!text) return;
    QWidget* client = parentWidget();
    QRect box = (document ? documentTitle_ : pageTitle_)->geometry();
    box.setRight(std::min(box.right() + kEditorWidening, client->width() - 1));
    field = new CThumbnailTitleEdit(
        *this, document ? CThumbnailTitleEdit::kDocumentTitleId : CThumbnailTitleEdit::kPageTitleId,
        ToMessageKey(Key()), client);
    field->setFont(document ? pane_.BoldFont() : pane_.NormalFont());
    field->setGeometry(box);
    field->Start(QString::fromStdString(*text));
    pane_.Host().SetLabelEditing(true);
}

void CThumbnailCell::CloseTitleEditors() {
    if (documentTitleEdit_.isNull() && pageTitleEdit_.isNull()) return;
    delete documentTitleEdit_.data();
    delete pageTitleEdit_.data();
    pane_.Host().SetLabelEditing(false);
}

void CThumbnailCell::OnTitleEditEnd(int id, int how) {
    pane_.Host().SetLabelEditing(false);
    const bool document = id == CThumbnailTitleEdit::kDocumentTitleId;
    QPointer<CThumbnailTitleEdit>& field = document ? documentTitleEdit_ : pageTitleEdit_;
    // An end of an editor that is no longer open, or of a newer one that has
    // not ended yet, only gives the focus back.
    if (field.isNull() || !field->Ended() || field->Id() != id) return setFocus();
    const std::string typed = field->text().toStdString();
    const std::string initial = field->InitialText().toStdString();
    delete field.data();
    if (how == CThumbnailTitleEdit::kCancel) return setFocus();
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    const cell_title::Renamed renamed =
        document
            ? cell_title::RenameDocument(Records(), Entry(), FolderMode(), typed, initial, today)
            : cell_title::RenamePage(Records(), Entry(), FolderMode(), typed, initial, today);
    // The message boxes may have let the cell go to another document.
    if (slot_ == nullptr) return;
    if (renamed.ending == cell_title::Ending::Stored) slot_->ReloadCaptions(renamed.shown);
    if (renamed.ending == cell_title::Ending::Refused) {
        return BeginTitleEdit(document ? CThumbnailTextLine::kDocumentTitle
                                       : CThumbnailTextLine::kPageTitle);
    }
    setFocus();
}
