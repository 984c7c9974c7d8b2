/*
 * Runs the viewer from opening a document to leaving it. EnterViewer takes over the folder
 * database and document key, fills the document and page lists, restores the profile settings and
 * loads the page; LeaveViewer saves the page, writes the settings and releases everything. A
 * loaded page appears either in the container's frames, when it is an image, or as a panel
 * offering to launch it. The current page travels in state_, which the info frame reads and writes
 * by reference. CreateTitleBarControls must run before CreateViewerContainer, and both before
 * EnterViewer.
 */
#include "viewer/viewer_mode.h"

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "app/core/profile_store.h"
#include "app/fb3_view.h"
#include "app/main_frame.h"
#include "import/image_formats.h"
#include "platform/imaging/file_formats.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/folder_db.h"
#include "store/show_folder_db_error.h"
#include "viewer/dlg_launch_confirm.h"
#include "viewer/document_order.h"
#include "viewer/viewer_container.h"
#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_info_edit.h"
#include "viewer/viewer_info_frame.h"
#include "viewer/viewer_text_frame.h"
#include "viewer/viewer_title_bar.h"

namespace {

constexpr char kIdleText[] = "ヘルプを表示するには[F1]を押してください。";
// The menus of the viewer's menu bar that only an image page offers, by
// position: the fourth and the fifth.
constexpr int kFirstImageMenu = 3;
constexpr int kImageMenus = 2;

// A profile entry's name with the value handed to GetInt as its fallback. ReadProfile, EnterViewer
// and WriteProfile share these constants, so reading and writing use the same names.
struct ProfileKey {
    const char* name;
    int fallback;
};
constexpr ProfileKey kFrameModeKey{"ViewerFrameMode", 4};
constexpr ProfileKey kActiveFrameKey{"ViewerActiveFrame", 1};
constexpr ProfileKey kBarXKey{"ViewerFrameBarPosX", 500};
constexpr ProfileKey kBarYKey{"ViewerFrameBarPosY", 500};
constexpr ProfileKey kGrayKey{"ViewerImageViewGrayScaling", 1};
constexpr ProfileKey kTitleBarKey{"ViewerToolBarShow", 1};
constexpr ProfileKey kImageBarKey{"ViewerImageToolBarShow", 1};

int Read(const ProfileStore& profile, const ProfileKey& key) {
    return profile.GetInt(key.name, key.fallback);
}

// True for the modes that contain the image frame; the image tool bar and the image menus are
// offered only in these.
bool ImageFrameMode(int mode) {
    return mode == viewer::kFrameModeImage || mode == viewer::kFrameModeTile;
}

// "Letter" with extension "txt" gives "Letter.txt". The lists show this string, and the launch
// panel receives it together with the folder path.
std::string ItemLine(const ItemInfo& item) {
    return item.Title + "." + item.ItemExt;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The page's three words: their kind, their text in the viewer state and
// how each is stored.
struct Word {
    std::string_view kind;
    std::string ViewerState::*text;
    std::int32_t (CFolderDB::*store)(std::int32_t, std::string_view);
};
// Member pointers let ShowImagePage read and StorePage write the three words in one loop each.
// Both loops stop at the first error, so this order decides which words are still handled.
const Word kWords[] = {
    {attribute::kCreator, &ViewerState::creator, &CFolderDB::SetCreator},
    {attribute::kKeyword, &ViewerState::keyword, &CFolderDB::SetKeyword},
    {attribute::kComment, &ViewerState::comment, &CFolderDB::SetComment},
};

std::int32_t Today() {
    return platform::OleDate::Now().ToYmd();
}

}  // namespace

// One line of the document list: the document, its text and its place in
// the thumbnail pane.
struct CViewerMode::DocumentLine {
    ObjectKey key;
    std::string text;
    // Filled by ReadPlacedDocuments only; a list sorted by the database leaves it at its default.
    viewer::DocumentPlace place;
};

CViewerMode::CViewerMode(ProfileStore& profile) : profile_(profile) {}

CViewerMode::~CViewerMode() = default;

CViewerContainer* CViewerMode::Container() const {
    return container_;
}

CDlgLaunchConfirm* CViewerMode::LaunchConfirm() const {
    return launchConfirm_;
}

void CViewerMode::CreateTitleBarControls(QToolBar& titleBar) {
    // Null when the tool bar's parent is no CMainFrame. No command target is registered then, and
    // CreateViewerContainer and EnterViewer do nothing.
    frame_ = qobject_cast<CMainFrame*>(titleBar.parentWidget());
    if (frame_ != nullptr) {
        router_ = &frame_->Router();
        router_->AddTarget(this, CommandRouter::Route::Frame);
        connect(frame_, &QObject::destroyed, this, [this] {
            if (router_ != nullptr) router_->RemoveTarget(this);
            router_ = nullptr;
        });
    }
    // Looks at router_ on each click rather than capturing it now, as it is null without a main
    // frame and again after the frame is destroyed.
    titleBar_ = new CViewerTitleBar(titleBar, [this](int id) {
        if (router_ != nullptr) router_->Execute(id);
    });
    titleBar_->CreateControls();
}

void CViewerMode::CreateLaunchConfirm(QWidget& frame) {
    launchConfirm_ = new CDlgLaunchConfirm(&frame);
    launchConfirm_->hide();
}

// Needs frame_ from CreateTitleBarControls for the settings and returns null without it. The
// container is handed state_ itself, so later code empties that object by assignment and never
// swaps it for another.
QWidget* CViewerMode::CreateViewerContainer(QWidget& view) {
    view_ = qobject_cast<CFB3View*>(&view);
    if (frame_ == nullptr || view_ == nullptr) return nullptr;
    container_ = new CViewerContainer(state_, frame_->Settings, &view);
    return container_;
}

void CViewerMode::EnterViewer(const ViewerHandOver& handOver) {
    if (!container_ || frame_ == nullptr || handOver.folderDb == nullptr) return;
    inViewer_ = true;
    state_ = {};
    state_.folderDb = handOver.folderDb;
    state_.folderPath = platform::WithoutTrailingSeparator(handOver.folderPath);
    key_ = handOver.key;
    order_ = handOver.orderCode;
    // Must precede FillPageCombo, because it replaces key_ when the document handed over is not in
    // the list.
    FillDocumentCombo();
    FillPageCombo();
    // Sets imageBarShown_, which SetViewerFrameMode below uses to show or hide the image tool bar.
    ReadProfile();
    container_->ForgetFrameMode();
    const int mode = Read(profile_, kFrameModeKey);
    // A profile value outside the known modes falls back to the tile mode.
    SetViewerFrameMode(mode >= viewer::kFrameModeImage && mode <= viewer::kFrameModeTile
                           ? mode
                           : viewer::kFrameModeTile);
    LoadViewerPage();
}

void CViewerMode::ReadProfile() {
    const int active = Read(profile_, kActiveFrameKey);
    container_->SetActiveFrame(active >= viewer::kActiveImage && active <= viewer::kActiveText
                                   ? active
                                   : viewer::kActiveImage);
    container_->SetBars({Read(profile_, kBarXKey), Read(profile_, kBarYKey)});
    container_->ImageFrame()->SetGrayScaling(Read(profile_, kGrayKey) != 0);
    titleBarShown_ = Read(profile_, kTitleBarKey) != 0;
    imageBarShown_ = Read(profile_, kImageBarKey) != 0;
    frame_->GetViewerToolBar()->setVisible(titleBarShown_);
    frame_->GetImageToolBar()->setVisible(imageBarShown_);
}

// `ask` decides only whether the save prompt offers Cancel, not whether it appears. When the user
// cancels, false is returned before anything is changed and the viewer stays open. Outside the
// viewer there is nothing to do, and the result is true.
bool CViewerMode::LeaveViewer(bool ask) {
    if (!inViewer_) return true;
    if (!SaveViewerPage(ask)) return false;
    // After the save, so that the thumbnail is refreshed from the stored page, and while key_
    // still names the document.
    if (view_) view_->RefreshEntryThumbnail(key_);
    container_->ShowFrames(false);
    if (launchConfirm_) launchConfirm_->hide();
    // Reads the live settings of the container and its frames, so it runs before the page is
    // released and state_ is emptied.
    WriteProfile();
    container_->ImageFrame()->ReleasePage();
    container_->InfoFrame()->ReleaseInfo();
    container_->TextFrame()->ReleaseText();
    docKeys_.clear();
    docIndex_ = -1;
    stack_ = {};
    state_ = {};
    inViewer_ = false;
    return true;
}

void CViewerMode::WriteProfile() {
    profile_.WriteInt(kFrameModeKey.name, container_->FrameMode());
    profile_.WriteInt(kActiveFrameKey.name, container_->ActiveFrame());
    profile_.WriteInt(kBarXKey.name, container_->Bars().x);
    profile_.WriteInt(kBarYKey.name, container_->Bars().y);
    profile_.WriteInt(kGrayKey.name, container_->ImageFrame()->GrayScaling() ? 1 : 0);
    // Updates imageBarShown_ from the tool bar. This and the title bar's test below must come
    // before the two hide calls at the end, or both bars would be recorded as hidden. isHidden
    // looks at the bar's own setting, not at whether its window is on screen.
    RememberImageBar();
    titleBarShown_ = !frame_->GetViewerToolBar()->isHidden();
    profile_.WriteInt(kTitleBarKey.name, titleBarShown_ ? 1 : 0);
    profile_.WriteInt(kImageBarKey.name, imageBarShown_ ? 1 : 0);
    frame_->GetViewerToolBar()->hide();
    frame_->GetImageToolBar()->hide();
}

// Lets the database do the sorting and walks its result until `end` is set or a call fails. Lines
// read before an error stay in `lines`.
bool CViewerMode::ReadSortedDocuments(std::int32_t mask, std::vector<DocumentLine>& lines) {
    CFolderDB& db = *state_.folderDb;
    std::int32_t code = db.SortFirst(mask);
    for (std::int32_t end = 0; code == 0;) {
        ObjectKey key;
        code = db.SortNext(key, end);
        if (code != 0 || end != 0) break;
        DocumentLine line{key, {}, {}};
        if (key.Kind == ObjectKey::kStack) {
            StackInfo stack;
            code = db.GetStackInfo(key.Number, stack);
            // Code 60 counts as success for a stack, which still gets its line.
            if (code == 60) code = 0;
            line.text = stack.StackTitle;
        } else {
            ItemInfo item;
            code = db.GetItemInfo(key.Number, item);
            line.text = ItemLine(item);
        }
        if (code == 0) lines.push_back(std::move(line));
    }
    // Ends the walk on every path. Its result is dropped so that the code reported below is the
    // one from the reading.
    static_cast<void>(db.SortPost());
    return ShowFolderDbError(code, false, &db) == 0;
}

// Collects the stacks and then the single items, each with its pane position, and orders them
// together by position. The items are skipped when reading the stacks failed.
bool CViewerMode::ReadPlacedDocuments(std::vector<DocumentLine>& lines) {
    CFolderDB& db = *state_.folderDb;
    std::int32_t stacks = 0;
    std::int32_t items = 0;
    std::int32_t code = db.GetStackCount(stacks);
    // A walk is started only when the count is above zero, and the Post call below uses the same
    // test, so start and end stay paired.
    if (code == 0 && stacks > 0) code = db.GetFirstStack();
    for (std::int32_t end = 0; code == 0 && stacks > 0 && end == 0;) {
        StackInfo stack;
        code = db.GetNextStack(stack, end);
        // Unlike in the sorted list, a stack answered with code 60 gets no line here; the walk
        // goes on with the next one.
        if (code == 60)
            code = 0;
        else if (code == 0 && end == 0)
            lines.push_back({{ObjectKey::kStack, stack.StackNo},
                             stack.StackTitle,
                             {stack.StackPosX, stack.StackPosY}});
    }
    if (stacks > 0) static_cast<void>(db.PostStack());
    if (code == 0) code = db.GetSingleItemCount(items);
    if (code == 0 && items > 0) code = db.GetFirstSingleItem();
    for (std::int32_t end = 0; code == 0 && items > 0 && end == 0;) {
        ItemInfo item;
        code = db.GetSingleItemNextInfo(item, end);
        if (code == 0 && end == 0)
            lines.push_back({{ObjectKey::kItem, item.ItemNo},
                             ItemLine(item),
                             {item.SingleItemPosX, item.SingleItemPosY}});
    }
    if (items > 0) static_cast<void>(db.PostSingleItem());
    std::vector<viewer::DocumentPlace> places;
    places.reserve(lines.size());
    for (const DocumentLine& line : lines)
        places.push_back(line.place);
    std::vector<DocumentLine> sorted;
    sorted.reserve(lines.size());
    // Each line is moved out of `lines`, so PositionOrder has to give every index just once. An
    // order of 2, 0, 1 puts the third line first, then the first and the second.
    for (const std::size_t index : viewer::PositionOrder(places))
        sorted.push_back(std::move(lines[index]));
    lines = std::move(sorted);
    return ShowFolderDbError(code, false, &db) == 0;
}

// An order code with a sort mask is read sorted from the database, any other by position in the
// pane. Both readers' results are ignored: after an error, which they have already shown, the list
// holds what was read.
void CViewerMode::FillDocumentCombo() {
    QComboBox& combo = *titleBar_->DocumentCombo();
    combo.clear();
    docKeys_.clear();
    std::vector<DocumentLine> lines;
    if (const auto mask = viewer::SortMaskOfOrder(order_)) {
        ReadSortedDocuments(*mask, lines);
    } else {
        ReadPlacedDocuments(lines);
    }
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    docKeys_.reserve(lines.size());
    for (const DocumentLine& line : lines) {
        // docKeys_ and the combo's lines are filled in step, so a combo index is also an index
        // into docKeys_.
        docKeys_.push_back(line.key);
        texts.push_back(Text(line.text));
    }
    combo.addItems(texts);
    const auto shown = std::find(docKeys_.begin(), docKeys_.end(), key_);
    docIndex_ = docKeys_.empty() ? -1 : static_cast<int>(shown - docKeys_.begin());
    // The wanted document is missing from a list that is not empty: the first one takes its place,
    // and key_ follows so that the page list matches the combo. With an empty list the index is -1
    // and key_ stays.
    if (shown == docKeys_.end() && !docKeys_.empty()) {
        docIndex_ = 0;
        key_ = docKeys_.front();
    }
    combo.setCurrentIndex(docIndex_);
}

// A single item has no pages: page_ is 0, its data is read here once, and the page controls are
// switched off. For a stack the page titles are listed and page_ counts from 1.
void CViewerMode::FillPageCombo() {
    QComboBox& combo = *titleBar_->PageCombo();
    combo.clear();
    CFolderDB& db = *state_.folderDb;
    stack_ = {};
    if (key_.Kind != ObjectKey::kStack) {
        page_ = 0;
        state_.item = {};
        ShowFolderDbError(db.GetItemInfo(key_.Number, state_.item), false, &db);
        combo.setEnabled(false);
        for (QPushButton* button : {titleBar_->PageTitleButton(), titleBar_->PreviousPageButton(),
                                    titleBar_->NextPageButton()})
            button->setEnabled(false);
        return;
    }
    std::int32_t code = db.GetStackInfo(key_.Number, stack_);
    if (code == 60) code = 0;
    // Set after the read, so the number is right whatever GetStackInfo left in stack_; ReadPage
    // finds the page through it.
    stack_.StackNo = key_.Number;
    QStringList pages;
    if (code == 0 && stack_.PageCount > 0) code = db.GetFirstPage(stack_.StackNo);
    for (std::int32_t end = 0; code == 0 && stack_.PageCount > 0 && end == 0;) {
        ItemInfo page;
        code = db.GetSingleItemNextInfo(page, end);
        if (code == 0 && end == 0) pages.push_back(Text(ItemLine(page)));
    }
    if (stack_.PageCount > 0) static_cast<void>(db.PostSingleItem());
    ShowFolderDbError(code, false, &db);
    combo.addItems(pages);
    // A current page the stack does not hold shows its first page.
    page_ = stack_.CurPageNo >= 1 && stack_.CurPageNo <= pages.size() ? stack_.CurPageNo : 1;
    combo.setEnabled(true);
    combo.setCurrentIndex(page_ - 1);
    titleBar_->PageTitleButton()->setEnabled(true);
}

int CViewerMode::PageCount() const {
    return titleBar_->PageCombo()->count();
}

// On page 1 of 5 only the next button is enabled, on page 5 only the previous one. For a single
// item the buttons stay off as FillPageCombo left them.
void CViewerMode::SetPageButtons() {
    if (!IsStack()) return;
    titleBar_->PreviousPageButton()->setEnabled(page_ > 1);
    titleBar_->NextPageButton()->setEnabled(page_ < PageCount());
}

// A single item was already read by FillPageCombo, so its number being non-zero tells whether that
// worked. A stack's item is emptied first, so a failed read cannot leave the previous page's data
// behind.
bool CViewerMode::ReadPage() {
    if (!IsStack()) return state_.item.ItemNo != 0;
    state_.item = {};
    CFolderDB& db = *state_.folderDb;
    return ShowFolderDbError(db.Stack2Item(stack_.StackNo, page_, state_.item), false, &db) == 0;
}

void CViewerMode::LoadViewerPage() {
    const bool read = ReadPage();
    SetPageButtons();
    // Painting is held back while frames, tool bar and menus change, then put back to its earlier
    // setting rather than simply switched on, in case a caller had stopped it too.
    const bool updates = frame_->updatesEnabled();
    frame_->setUpdatesEnabled(false);
    if (read && ShowsImage()) {
        ShowImagePage();
    } else {
        ShowLaunchPanel();
    }
    frame_->setUpdatesEnabled(updates);
}

void CViewerMode::ShowImagePage() {
    if (launchConfirm_) launchConfirm_->hide();
    // Applying the current mode again brings back the image tool bar and menus that
    // ShowLaunchPanel may have switched off for the page before.
    SetViewerFrameMode(container_->FrameMode());
    container_->ShowFrames(true);
    container_->LayoutFrames();
    CFolderDB& db = *state_.folderDb;
    // All three are emptied before the first read: the loop below stops at an error, and the words
    // it does not reach would otherwise still be the previous page's.
    for (const Word& word : kWords)
        state_.*word.text = {};
    for (const Word& word : kWords) {
        const std::int32_t code = db.GetAttribute(state_.item.ItemNo, state_.*word.text, word.kind);
        if (ShowFolderDbError(code, false, &db) != 0) break;
    }
    container_->ImageFrame()->LoadPageImage();
    // Needs the words read above, just as the status update at the end needs the image loaded.
    container_->InfoFrame()->LoadInfo();
    container_->TextFrame()->LoadText();
    UpdateViewerImageStatus();
}

// A page that is no image (or could not be read): the frames give way to the
// panel that offers the page's own program.
void CViewerMode::ShowLaunchPanel() {
    container_->ShowFrames(false);
    SetImageMenusEnabled(false);
    // Hides the bar without touching imageBarShown_, so the next image page shows it again if the
    // user had it on.
    if (!frame_->GetImageToolBar()->isHidden()) frame_->GetImageToolBar()->hide();
    // Without an item number the page could not be read, so there is nothing to launch and the
    // panel is not started.
    if (launchConfirm_ && state_.item.ItemNo != 0) {
        QRect place = launchConfirm_->frameGeometry();
        place.moveCenter(frame_->rect().center());
        launchConfirm_->move(place.topLeft());
        launchConfirm_->Run(state_.folderPath, ItemLine(state_.item));
        launchConfirm_->show();
        launchConfirm_->raise();
    }
    // These panes describe an image (size, format, colour depth) and must not keep the previous
    // page's values.
    for (int pane = 2400; pane <= 2402; ++pane)
        frame_->SetStatusPaneText(pane, {});
}

// With no access or no image path the panes are blanked and the image control is not asked for
// anything.
void CViewerMode::UpdateViewerImageStatus() {
    CViewerImageFrame& image = *container_->ImageFrame();
    if (image.Access() == PageAccess::kNone || image.ImagePath().empty()) {
        for (int pane = 2400; pane <= 2402; ++pane)
            frame_->SetStatusPaneText(pane, {});
        return;
    }
    CLead& control = image.ImageControl();
    const int format = image.FileFormat();
    frame_->SetStatusPaneText(2400, QString("%1 x %2")
                                        .arg(static_cast<int>(control->GetBitmapWidth()))
                                        .arg(static_cast<int>(control->GetBitmapHeight())));
    frame_->SetStatusPaneText(2401, Text(imaging::GetFileFormatName(format)));
    frame_->SetStatusPaneText(2402, Text(GetColorDepthName(format, control->GetBitsPerPixel())));
}

// The container's mode is set last, because until then FrameMode still gives the old one. When an
// image mode is left, the tool bar's visibility is remembered before the bar is hidden; between
// two modes without the image nothing is remembered, since the bar is hidden only because of the
// mode.
void CViewerMode::SetViewerFrameMode(int mode) {
    if (ImageFrameMode(mode)) {
        ShowImageBar(imageBarShown_);
        SetImageMenusEnabled(true);
    } else {
        if (ImageFrameMode(container_->FrameMode())) RememberImageBar();
        frame_->GetImageToolBar()->hide();
        SetImageMenusEnabled(false);
    }
    container_->SetFrameMode(mode);
}

void CViewerMode::SetImageMenusEnabled(bool enabled) {
    const QList<QAction*> menus = frame_->menuBar()->actions();
    // Covers positions 3 and 4, and stops early if the menu bar has fewer menus.
    for (int i = kFirstImageMenu; i < kFirstImageMenu + kImageMenus && i < menus.size(); ++i)
        menus[i]->setEnabled(enabled);
}

void CViewerMode::ShowImageBar(bool shown) {
    frame_->GetImageToolBar()->setVisible(shown);
}

// The image tool bar's visibility is remembered only while an image page
// shows it in a mode that has the image.
void CViewerMode::RememberImageBar() {
    if (ImageFrameMode(container_->FrameMode()) && ShowsImage())
        imageBarShown_ = !frame_->GetImageToolBar()->isHidden();
}

void CViewerMode::SetPromptText(const char* text) {
    if (auto* idle = frame_->statusBar()->findChild<QLabel*>("StatusIdleText"))
        idle->setText(QString::fromUtf8(text));
}

// Any field of the registration data, the image or the attached text.
bool CViewerMode::Modified() const {
    const CViewerInfoFrame& info = *container_->InfoFrame();
    // Relies on the six ids being consecutive, from 3000 to 3005.
    for (int id = CViewerInfoFrame::kYearId; id <= CViewerInfoFrame::kCommentId; ++id)
        if (info.Field(id)->document()->isModified()) return true;
    return container_->ImageFrame()->ImageChanged() ||
           container_->TextFrame()->document()->isModified();
}

// False only when the user cancels; answering No gives true with nothing stored. A page that is no
// image has nothing to save. Without the confirm setting, or with nothing modified, there is no
// question but StorePage still runs, so that the date of last access is recorded.
bool CViewerMode::SaveViewerPage(bool cancelAllowed) {
    if (ShowsImage()) {
        if (frame_->Settings.KankyoViewerConfirm != 0 && Modified()) {
            const platform::PromptAnswer answer =
                platform::CurrentPrompter().ask({"文書が変更されています。\n保存しますか？", "保存",
                                                 platform::PromptIcon::Question},
                                                cancelAllowed ? platform::PromptButtons::YesNoCancel
                                                              : platform::PromptButtons::YesNo,
                                                platform::PromptAnswer::Yes);
            if (answer == platform::PromptAnswer::No) return true;
            if (answer == platform::PromptAnswer::Cancel) return false;
        }
        const WaitCursor wait;
        SetPromptText("データを保存中です。");
        StorePage();
    }
    SetPromptText(kIdleText);
    return true;
}

void CViewerMode::StorePage() {
    CFolderDB& db = *state_.folderDb;
    ItemInfo& item = state_.item;
    bool saved = false;
    // Puts the edited words and the issue date into state_, so it comes before the loop and before
    // SetItemInfo, which store them from there. It is also true for a refused date; OfficialDate
    // then still has its old value.
    if (container_->InfoFrame()->SaveInfo()) {
        saved = true;
        for (const Word& word : kWords) {
            const std::int32_t code = (db.*word.store)(item.ItemNo, state_.*word.text);
            if (ShowFolderDbError(code, false, &db) != 0) break;
        }
    }
    // The call stands left of || so that it is made even when `saved` is already true; the other
    // way round, an edited word would make the image save be skipped. The same holds for the text
    // below.
    saved = container_->ImageFrame()->SavePageImage() || saved;
    saved = container_->TextFrame()->SaveText() || saved;
    const std::int32_t today = Today();
    item.LastModifiedDate = today;
    item.LastAccessedDate = today;
    stack_.LastModifiedDate = today;
    stack_.LastAccessedDate = today;
    // Names the item fields to store. If nothing was saved it is just the date of last access, so
    // looking at a page does not count as modifying it.
    const std::int32_t mask = saved ? fieldmask::kTextExt | fieldmask::kItemOfficialDate |
                                          fieldmask::kItemLastModifiedDate |
                                          fieldmask::kItemLastAccessedDate
                                    : fieldmask::kItemLastAccessedDate;
    ShowFolderDbError(db.SetItemInfo(item, mask), false, &db);
}
