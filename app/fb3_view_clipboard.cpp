// The view's clipboard commands: copying references to the selected
// documents onto the clipboard and pasting the documents they name into the
// folder that shows.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/core/clipboard_block.h"
#include "app/document/document_paste.h"
#include "app/document/fb3_doc.h"
#include "app/fb3_view.h"
#include "panes/pane_selection.h"
#include "platform/clipboard_format.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/folder_db.h"
#include "store/item_holder.h"
#include "store/show_folder_db_error.h"

namespace {

using clipboard_block::DocumentReference;

constexpr const char* kBadCopyPath = "パスが不正です。(VMEC:01)";
constexpr const char* kTooLong =
    "フォルダのパスまたはタイトルが長すぎるため、次の文書はコピーできません。";
// The documents named in the message; the rest are counted.
constexpr std::size_t kNamedAtMost = 10;

std::string ShownName(const DocumentReference& reference) {
    return reference.stack ? reference.title : reference.title + "." + reference.extension;
}

// One message for the documents whose references did not fit the block.
void TellLeftOut(const std::vector<DocumentReference>& references,
                 const std::vector<std::size_t>& leftOut) {
    if (leftOut.empty()) return;
    std::string text = kTooLong;
    for (std::size_t i = 0; i < leftOut.size() && i < kNamedAtMost; ++i)
        text += "\n" + ShownName(references[leftOut[i]]);
    if (leftOut.size() > kNamedAtMost)
        text += "\nほか " + std::to_string(leftOut.size() - kNamedAtMost) + " 件";
    platform::Warn(text);
}

}  // namespace

// The records of each selected document are read from the folder that
// shows; one that cannot be read is shown as a failure and gets no record,
// its room in the block left zero.
void CFB3View::OnCopyDocuments() {
    ItemHolder& holder = document_.Holder();
    if (!document_.SelectFolder(holder.GetPath(), true)) return platform::Warn(kBadCopyPath);
    const std::string folder = platform::WithTrailingSeparator(holder.GetPath());
    CFolderDB& folderDb = document_.FolderDb();
    const std::vector<int> selected = ActiveSelection().SelectedEntries();
    std::vector<DocumentReference> references;
    for (const int index : selected) {
        if (!holder.IsValidIndex(index)) continue;
        const ItemEntry& entry = holder.GetAt(index);
        if (entry.Kind == ObjectKey::kStack) {
            StackInfo stack;
            if (ShowFolderDbErrorIfAny(folderDb.GetStackInfo(entry.Number, stack))) continue;
            references.push_back({folder, true, stack.StackTitle, {}});
        } else {
            ItemInfo item;
            if (ShowFolderDbErrorIfAny(folderDb.GetItemInfo(entry.Number, item))) continue;
            references.push_back({folder, false, item.Title, item.ItemExt});
        }
    }
    std::vector<std::size_t> leftOut;
    const std::vector<std::uint8_t> block =
        clipboard_block::Encode(references, selected.size(), leftOut);
    TellLeftOut(references, leftOut);
    auto* data = new QMimeData;
    data->setData(platform::kFilingClipboardMimeType,
                  QByteArray(reinterpret_cast<const char*>(block.data()),
                             static_cast<qsizetype>(block.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

// The block is copied off the clipboard before anything is pasted, so that
// what the paste reads cannot change under it.
void CFB3View::OnPasteDocuments() {
    const WaitCursor wait;
    const QMimeData* data = platform::ClipboardDocuments();
    if (data == nullptr) return;
    const QByteArray bytes = data->data(platform::kFilingClipboardMimeType);
    const std::vector<DocumentReference> references =
        clipboard_block::Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())));
    DocumentPaste(document_).Paste(platform::WithoutTrailingSeparator(document_.Holder().GetPath()),
                                   references);
}

void CFB3View::OnUpdatePasteDocuments(CommandState& state) const {
    if (!clipboardHoldsDocuments_)
        clipboardHoldsDocuments_ = platform::ClipboardDocuments() != nullptr;
    state.enabled = *clipboardHoldsDocuments_;
}

void CFB3View::ForgetClipboardStateOnChange() {
    const auto forget = [this] { clipboardHoldsDocuments_.reset(); };
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, forget);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [forget](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) forget();
            });
}
