/*
 * Shows one document of the pane as a picture widget with two caption lines and a page bar. Attach
 * binds the cell to a slot, which answers for the document's key, selection and place, while the
 * cell holds the picture and the state of the mouse press. The first paint loads the picture;
 * making a thumbnail or resizing the window is queued with the document's key and dropped if the
 * cell shows another document by then. Mouse events and private messages from the parts lead to
 * selection, drags, menus and page steps, and a page step sends the cell back to loading.
 */
#include "panes/thumbnail_cell.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "app/core/settings_block.h"
#include "panes/cell_layout.h"
#include "panes/cell_menus.h"
#include "panes/message_key.h"
#include "panes/page_choice.h"
#include "panes/pane_art.h"
#include "panes/pane_host.h"
#include "panes/popup_menu_runner.h"
#include "panes/thumbnail_page_bar.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_records.h"
#include "panes/thumbnail_slot.h"
#include "panes/thumbnail_text_line.h"
#include "platform/imaging/image.h"
#include "platform/paths.h"
#include "platform/private_messages.h"
#include "platform/prompter.h"
#include "store/item_holder.h"

namespace {

const QColor kSelectedFrame(255, 0, 0);
const QColor kDropTargetFrame(0, 0, 255);
const QColor kShadow(128, 128, 128);
const QColor kLight(192, 192, 192);
const QColor kDark(0, 0, 0);
const QColor kBackPage(255, 255, 255);
const QColor kMissingText(255, 0, 0);

using cell_layout::Edges;

// A one-pixel outline: top and left in `upperLeft`, right and bottom in
// `lowerRight`.
void Outline(QPainter& painter, const QRect& box, const QColor& upperLeft,
             const QColor& lowerRight) {
    // The upper right and lower left corner pixels belong to `lowerRight`: in a box 10 pixels wide
    // the top strip covers x 0 to 8, and the right strip takes x 9 over the full height.
    painter.fillRect(QRect(box.left(), box.top(), box.width() - 1, 1), upperLeft);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height() - 1), upperLeft);
    painter.fillRect(QRect(box.left() + box.width() - 1, box.top(), 1, box.height()), lowerRight);
    painter.fillRect(QRect(box.left(), box.top() + box.height() - 1, box.width(), 1), lowerRight);
}

// A file whose write time cannot be read gives a default OleDate instead of a failure.
platform::OleDate WrittenAt(const std::string& file) {
    const std::optional<std::time_t> written = platform::LastWriteTime(file);
    return written ? platform::OleDate::FromLocalTime(*written) : platform::OleDate();
}

}  // namespace

// The captions and the page bar become children of `parent`, not of the cell. They are therefore
// its siblings: hiding, moving or raising the cell does not carry them along, and each of these
// has to be done for all four widgets.
CThumbnailCell::CThumbnailCell(CThumbnailPane& pane, int mode, QWidget* parent)
    : QWidget(parent),
      pane_(pane),
      mode_(mode),
      documentTitle_(
          new CThumbnailTextLine(*this, pane, CThumbnailTextLine::kDocumentTitle, parent)),
      pageTitle_(new CThumbnailTextLine(*this, pane, CThumbnailTextLine::kPageTitle, parent)),
      pageBar_(new CThumbnailPageBar(*this, pane, parent)) {
    // Nothing shows before Attach has given the cell a slot and laid the parts out.
    for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(documentTitle_),
                          static_cast<QWidget*>(pageTitle_), static_cast<QWidget*>(pageBar_)}) {
        part->hide();
    }
    // Moves report hovering without a button held. A right click on any
    // part is the cell's own (its menu, a caption's toggle): it never
    // reaches the pane as a request for the pane's menu.
    setMouseTracking(true);
    for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(documentTitle_),
                          static_cast<QWidget*>(pageTitle_), static_cast<QWidget*>(pageBar_)}) {
        part->setContextMenuPolicy(Qt::PreventContextMenu);
    }
}

// The pane's slots may be gone already: the cell only forgets them.
CThumbnailCell::~CThumbnailCell() {
    // Editors are closed while the caption lines still exist. The parts are not the cell's
    // children, so Qt would not delete them together with it.
    CloseTitleEditors();
    delete documentTitle_.data();
    delete pageTitle_.data();
    delete pageBar_.data();
}

CThumbnailTextLine& CThumbnailCell::DocumentTitleLine() const {
    return *documentTitle_;
}

CThumbnailTextLine& CThumbnailCell::PageTitleLine() const {
    return *pageTitle_;
}

CThumbnailPageBar& CThumbnailCell::PageBar() const {
    return *pageBar_;
}

ThumbnailRecords& CThumbnailCell::Records() const {
    return pane_.Records();
}

// Needs a bound cell, as do GetTopCenter, GetExtent and Relayout. The queries below that test
// slot_ can be asked of an unbound cell and then answer -1, an empty key or false.
ItemEntry& CThumbnailCell::Entry() const {
    return slot_->Entry();
}

bool CThumbnailCell::FolderMode() const {
    return mode_ == CThumbnailPane::kFolderMode;
}

int CThumbnailCell::GetIndex() const {
    return slot_ != nullptr ? slot_->Index() : -1;
}

ObjectKey CThumbnailCell::Key() const {
    return slot_ != nullptr ? slot_->Key() : ObjectKey{};
}

bool CThumbnailCell::IsDocument() const {
    return slot_ != nullptr && slot_->IsDocument();
}

bool CThumbnailCell::IsSelected() const {
    return slot_ != nullptr && slot_->IsSelected();
}

bool CThumbnailCell::SetSelected(bool selected) {
    return slot_ != nullptr && slot_->SetSelected(selected);
}

bool CThumbnailCell::IsPlaced() const {
    return slot_ != nullptr && slot_->IsPlaced();
}

// Turns the slot's content coordinates into those of the visible pane: an anchor at (200, 500)
// with the scroll origin at (0, 300) gives (200, 200).
QPoint CThumbnailCell::GetTopCenter() const {
    return slot_->Anchor() - pane_.ScrollOrigin();
}

QSize CThumbnailCell::GetExtent() const {
    return slot_->Extent();
}

QRect CThumbnailCell::GetPictureRect() const {
    return cell_layout::FrontPage(IsDocument(), size());
}

// The old slot is released and the editors are closed before slot_ changes, while the cell still
// answers for the old document. A null slot leaves the cell hidden and ready to be bound again.
void CThumbnailCell::Attach(ThumbnailSlot* slot) {
    if (slot_ != nullptr) slot_->SetCell(nullptr);
    CloseTitleEditors();
    slot_ = slot;
    // A button may still be down from the old document; with the press cleared, its release does
    // nothing to the new one.
    press_ = Press::None;
    ForgetPicture();
    if (slot_ == nullptr) {
        for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(documentTitle_),
                              static_cast<QWidget*>(pageTitle_), static_cast<QWidget*>(pageBar_)}) {
            part->hide();
        }
        return;
    }
    slot_->SetCell(this);
    Relayout();
    BringToTop();
    ShowParts();
}

// Sets the picture from records the caller has already read. It has to follow Attach, which
// forgets the picture; the state Shown then keeps the next paint from loading it again. Neither a
// repaint nor a change of the window's size is asked for here.
void CThumbnailCell::ShowGivenPicture(const ItemInfo& page, const ThumbInfo* thumb,
                                      const std::string& folderPath, bool annotated) {
    const std::string file = platform::JoinPath(folderPath, ItemFileName(page));
    if (thumb == nullptr) {
        picture_.LoadAssociatedIcon(file);
    } else if (!picture_.LoadThumbnail(thumb->ThumbData, annotated,
                                       page.ImageLevel != 1 ? file : std::string())) {
        picture_.LoadIcon(pane_art::kBrokenImage);
    }
    state_ = PictureState::Shown;
}

// The parts' places depend on the scroll origin, so they hold only until the pane scrolls.
// Captions and page numbers come from the slot, not from the records, and the page bar is moved
// but not resized.
void CThumbnailCell::Relayout() {
    const cell_layout::CellParts parts = slot_->Parts(pane_.ScrollOrigin());
    const ThumbnailSlot::Caption& documentTitle = slot_->DocumentTitle();
    const ThumbnailSlot::Caption& pageTitle = slot_->PageTitle();
    documentTitle_->SetText(documentTitle.text, CThumbnailTextLine::kNormal);
    documentTitle_->setGeometry(parts.documentTitle);
    pageTitle_->SetText(pageTitle.text, pageTitle.underlined ? CThumbnailTextLine::kUnderlined
                                                             : CThumbnailTextLine::kNormal);
    pageTitle_->setGeometry(parts.pageTitle);
    setGeometry(parts.picture);
    pageBar_->SetPages(slot_->PageCount(), slot_->CurrentPage());
    pageBar_->move(parts.pageBar.topLeft());
}

// Limits the repaint to the strips that cell_layout gives for the frame, so that a change of frame
// colour need not redraw the picture.
void CThumbnailCell::UpdateFrame() {
    for (const QRect& strip : cell_layout::FrameStrips(IsDocument(), size()))
        update(strip);
}

void CThumbnailCell::ShowParts() {
    pageTitle_->show();
    QWidget::show();
    documentTitle_->setVisible(IsDocument());
    pageBar_->setVisible(IsDocument());
}

// Unloaded is the one state in which paintEvent loads, so this makes the next paint read the
// picture anew; the repaint itself is left to the caller.
void CThumbnailCell::ForgetPicture() {
    picture_.Clear();
    state_ = PictureState::Unloaded;
}

// Each raise goes above the one before: the picture ends up over the captions, and the page bar
// over the picture. Another order would let the picture cover the bar where they overlap.
void CThumbnailCell::BringToTop() {
    documentTitle_->raise();
    pageTitle_->raise();
    raise();
    pageBar_->raise();
}

// The mark stays in the slot until LoadPicture finds it and has the captions read again.
// Forgetting the picture is what makes the next paint get there.
void CThumbnailCell::SetReloadPending(bool pending) {
    slot_->SetReloadPending(pending);
    if (!pending) return;
    ForgetPicture();
    update();
}

// Cells that gave up for want of a current folder try again; any other state keeps its picture or
// its own pending work.
void CThumbnailCell::FolderBecameCurrent() {
    if (state_ != PictureState::WaitingForFolder) return;
    state_ = PictureState::Unloaded;
    update();
}

// Failures are reported to the pane, not returned, so callers go on with whatever the record
// holds. The file's existence and its annotations are looked up for image levels 1 and 2; at other
// levels those two fields keep their initial values.
CThumbnailCell::ShownPage CThumbnailCell::ReadShownPage() {
    ThumbnailRecords& records = Records();
    ItemEntry& entry = Entry();
    ShownPage shown;
    std::int32_t hasThumb = 0;
    pane_.ReportFailure(
        records.FailureText(records.GetShownPage(entry, shown.page, shown.thumb, hasThumb)));
    shown.hasThumb = hasThumb != 0;
    shown.file = platform::JoinPath(records.FolderOf(entry), ItemFileName(shown.page));
    if (shown.page.ImageLevel == 1 || shown.page.ImageLevel == 2) {
        shown.fileExists = platform::KindOf(shown.file) == platform::EntryKind::File;
        std::int32_t annotations = 0;
        pane_.ReportFailure(
            records.FailureText(records.HasAnnBox(entry, shown.page.ItemNo, annotations)));
        shown.annotated = annotations != 0;
    }
    return shown;
}

// Painting reads what is stored and nothing more: it never makes a folder
// current, never writes, and never tells the user anything itself.
void CThumbnailCell::LoadPicture() {
    if (!Records().CanReadNow()) {
        // Leaving Unloaded keeps further paints from repeating the request; FolderBecameCurrent
        // sets the state back once the folder can be read.
        state_ = PictureState::WaitingForFolder;
        pane_.SelectFolderLater();
        return;
    }
    const ShownPage shown = ReadShownPage();
    if (slot_->ReloadPending()) slot_->ReloadCaptions(shown.page);
    const bool image = shown.page.ImageLevel == 1;
    bool usable = shown.hasThumb;
    // A stored thumbnail is tested for age only in folder mode, for an image whose file exists. If
    // the file is gone the stored thumbnail is still shown, and in hit mode it is taken as it is.
    if (usable && FolderMode() && image && shown.fileExists &&
        cell_layout::ThumbnailIsStale(shown.thumb.ThumbDateTime, WrittenAt(shown.file),
                                      QSize(shown.thumb.ThumbSizeX, shown.thumb.ThumbSizeY))) {
        usable = false;
    }
    if (usable) {
        // Data that cannot be loaded gives the broken image icon, and the state still becomes
        // Shown, so the failure is not repeated at every paint.
        if (!picture_.LoadThumbnail(shown.thumb.ThumbData, shown.annotated,
                                    image ? std::string() : shown.file)) {
            picture_.LoadIcon(pane_art::kBrokenImage);
        }
    } else if (FolderMode() && image) {
        if (!shown.fileExists) {
            state_ = PictureState::FileMissing;
            return;
        }
        // Making the thumbnail may need the folder made current, which painting must not do, so it
        // waits for the event loop. The key is captured because the cell may be bound anew before
        // the call runs; Qt drops the call if the cell is destroyed first.
        state_ = PictureState::WaitingForThumbnail;
        QMetaObject::invokeMethod(
            this, [this, key = Key()] { MakeThumbnail(key); }, Qt::QueuedConnection);
        return;
    } else {
        picture_.LoadAssociatedIcon(shown.file);
    }
    state_ = PictureState::Shown;
    FitToPicture();
}

// Runs from the event loop after the paint that asked for it. The call is stale when the cell is
// unbound, shows another document, or has left the waiting state, for instance because its picture
// was forgotten meanwhile.
void CThumbnailCell::MakeThumbnail(ObjectKey key) {
    if (slot_ == nullptr || key != Key() || state_ != PictureState::WaitingForThumbnail) return;
    if (!pane_.KeepFolderCurrentAfterPaint()) return;
    // The page is read again instead of being carried over from the paint, since the records may
    // have changed in between.
    const ShownPage shown = ReadShownPage();
    imaging::Image thumbnail;
    switch (Records().MakeThumbnail(Entry(), shown.page, thumbnail)) {
        case ThumbnailRecords::Made::Picture:
            if (!picture_.LoadImage(thumbnail, shown.annotated, std::string())) {
                picture_.LoadIcon(pane_art::kBrokenImage);
            }
            break;
        case ThumbnailRecords::Made::FileMissing:
            state_ = PictureState::FileMissing;
            update();
            return;
        case ThumbnailRecords::Made::Failed:
            // The icon stands in for the thumbnail and the state becomes Shown, so a failed
            // attempt is not started again by the next paint.
            picture_.LoadIcon(pane_art::kBrokenImage);
            break;
    }
    state_ = PictureState::Shown;
    FitToPicture();
    update();
}

// The entry takes the fitted size at once, while the slot's window follows in a queued call. When
// the resulting window equals the slot's present one nothing is queued, and the pane is not told
// of a resize.
void CThumbnailCell::FitToPicture() {
    ItemEntry& entry = Entry();
    const QSize fitted =
        cell_layout::AdjustedThumbSize(IsDocument(), QSize(entry.ThumbSizeX, entry.ThumbSizeY),
                                       QSize(picture_.GetWidth(), picture_.GetHeight()));
    entry.ThumbSizeX = fitted.width();
    entry.ThumbSizeY = fitted.height();
    if (cell_layout::PictureWindowSize(IsDocument(), fitted) == slot_->PictureWindow()) return;
    // The window changes size once the paint is over.
    QMetaObject::invokeMethod(
        this, [this, key = Key()] { ApplyThumbSize(key); }, Qt::QueuedConnection);
}

// Takes the size from the entry, not from the queued call, so that if several calls are waiting
// each applies the latest size. The pane is told last, when the slot already has its new window.
void CThumbnailCell::ApplyThumbSize(ObjectKey key) {
    if (slot_ == nullptr || key != Key()) return;
    const ItemEntry& entry = Entry();
    slot_->SetPictureWindow(
        cell_layout::PictureWindowSize(IsDocument(), QSize(entry.ThumbSizeX, entry.ThumbSizeY)));
    update();
    pane_.CellResized();
}

void CThumbnailCell::paintEvent(QPaintEvent*) {
    if (slot_ == nullptr) return;
    // Loading comes before the painter is made, so the state it leaves decides what this same
    // paint draws. In the two waiting states that is the frame alone.
    if (state_ == PictureState::Unloaded) LoadPicture();
    QPainter painter(this);
    PaintFrame(painter);
    PaintPicture(painter);
    if (IsDropTarget()) PaintDropTargetMark(painter);
}

bool CThumbnailCell::IsDropTarget() const {
    return FolderMode() && pane_.DropTargetCell() == GetIndex();
}

// A checker of black over the picture, inside a black outline: the picture
// shows through every other pixel.
void CThumbnailCell::PaintDropTargetMark(QPainter& painter) const {
    const QRect area = cell_layout::PictureArea(IsDocument(), size());
    painter.setPen(kDark);
    painter.setBrush(QBrush(kDark, Qt::Dense4Pattern));
    // A one-pixel pen draws one pixel beyond a rectangle's width and height, so an area 100 wide
    // needs a rectangle of 99 to keep the outline inside.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void CThumbnailCell::PaintFrame(QPainter& painter) const {
    const int right = width();
    const int bottom = height();
    const bool selected = IsSelected();
    // Selection wins over the drop target: a selected cell under a drag keeps its red frame.
    // Either one replaces all three shades with a single colour, which flattens the raised look.
    const bool target = !selected && IsDropTarget();
    const QColor shadow = selected ? kSelectedFrame : target ? kDropTargetFrame : kShadow;
    const QColor light = selected ? kSelectedFrame : target ? kDropTargetFrame : kLight;
    const QColor dark = selected ? kSelectedFrame : target ? kDropTargetFrame : kDark;
    const QColor item = pane_.ItemColor();
    if (!IsDocument()) {
        const QRect face = Edges(0, 0, right - 1, bottom - 1);
        painter.fillRect(face, item);
        Outline(painter, face, shadow, light);
        Outline(painter, Edges(0, 0, right, bottom), shadow, dark);
        return;
    }
    const int back = cell_layout::kBackPage;
    const QColor background = pane_.BackColor();
    // The two pages are offset diagonally, leaving the lower left and upper right corners of the
    // window uncovered. They are filled with the pane's own colour so that they look like
    // background.
    painter.fillRect(Edges(0, bottom - back, back, bottom), background);
    painter.fillRect(Edges(right - back, 0, right, back), background);
    const QRect backPage = Edges(back, back, right - 1, bottom - 1);
    painter.fillRect(backPage, kBackPage);
    Outline(painter, backPage, shadow, light);
    Outline(painter, Edges(back, back, right, bottom), shadow, dark);
    // The front page overlaps the back one and has to be painted after it. It ends `back` pixels
    // short of the right and bottom edges, where the back page stays visible.
    const QRect front = Edges(0, 0, right - back - 1, bottom - back - 1);
    painter.fillRect(front, item);
    Outline(painter, front, shadow, light);
    Outline(painter, Edges(0, 0, right - back, bottom - back), shadow, dark);
}

void CThumbnailCell::PaintPicture(QPainter& painter) const {
    const QRect area = cell_layout::PictureArea(IsDocument(), size());
    if (state_ == PictureState::FileMissing) {
        // The widget's own font: the caption font is too large for a
        // 77-pixel area to hold the whole notice.
        painter.setFont(font());
        painter.setPen(kMissingText);
        painter.drawText(area.adjusted(1, 1, -1, -1),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs,
                         QString::fromUtf8("画像ファイルが見つかりません"));
        return;
    }
    if (state_ != PictureState::Shown) return;
    const QSize size(picture_.GetWidth(), picture_.GetHeight());
    const QPoint at = cell_layout::CenteredIn(area, size);
    // A picture larger than the area is cut at its edges instead of running over the frame.
    painter.setClipRect(area);
    picture_.Draw(painter, at.x(), at.y(), size.width(), size.height());
}

namespace {

bool ShiftOrCtrl(int flags) {
    return (flags & (cell_layout::kMkShift | cell_layout::kMkControl)) != 0;
}

bool AllHeld(int flags, int wanted) {
    return (flags & wanted) == wanted;
}

int KeyFlagsOf(const QMouseEvent& event) {
    return cell_layout::MouseKeyFlags(event.buttons(), event.modifiers());
}

}  // namespace

void CThumbnailCell::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (slot_ == nullptr) return;
    switch (event->button()) {
        case Qt::LeftButton:
            return OnLeftPress(*event);
        case Qt::RightButton:
            return OnRightPress(*event);
        case Qt::MiddleButton:
            return setFocus();
        default:
            return;
    }
}

void CThumbnailCell::OnLeftPress(const QMouseEvent& event) {
    const int flags = KeyFlagsOf(event);
    // Shift and Ctrl held together start no press: press_ stays unset, so the release changes no
    // selection either.
    if (AllHeld(flags, cell_layout::kMkShift | cell_layout::kMkControl)) return;
    // While a right press is being followed, the left button is ignored until that press has
    // ended; OnRightPress does the same the other way round.
    if (press_ == Press::Right) return;
    press_ = Press::Left;
    lastMouse_ = event.globalPosition().toPoint();
    // This only arms the drag. The outlines appear with the first move, so a click without
    // movement ends as a plain selection.
    if (FolderMode()) pane_.ArmCellDrag(true);
    BringToTop();
    // The release goes by the keys held at the press, not by those held when the button comes up.
    // The earlier selection has to be noted before the lines below change it.
    pressFlags_ = flags;
    selectedBeforePress_ = IsSelected();
    // A plain press on a selected cell keeps the selection until the
    // release, so that a drag carries every selected cell.
    if (ShiftOrCtrl(flags)) {
        SetSelected(true);
    } else if (!selectedBeforePress_) {
        pane_.SelectOnly(GetIndex());
    }
    setFocus();
}

void CThumbnailCell::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (slot_ == nullptr) return;
    if (!pane_.CellDragArmed()) {
        // Without an armed drag a move is only hovering. The message carries the document's key
        // along with the index, as the cell may be bound anew before it is handled.
        platform::PostPrivateMessage(&pane_, WM_THUMB_HOVER, GetIndex(), 0, ToMessageKey(Key()));
        return;
    }
    // The outlines start where the cells stand; the first step carries them
    // the whole way from the press point.
    if (!pane_.HasDragOutlines()) {
        pane_.BeginCellDrag();
        return;
    }
    // The move that began the outlines left lastMouse_ at the press point. A press at x 100
    // followed by moves to 104 and 110 therefore gives one step of 10, and a further move to 113 a
    // step of 3.
    const QPoint now = event->globalPosition().toPoint();
    pane_.TrackCellDrag(event->modifiers() & Qt::ControlModifier, now - lastMouse_);
    lastMouse_ = now;
}

void CThumbnailCell::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (slot_ == nullptr) return;
    if (event->button() == Qt::LeftButton) return OnLeftRelease(*event);
    if (event->button() == Qt::RightButton) return OnRightRelease(*event);
}

void CThumbnailCell::OnLeftRelease(const QMouseEvent& event) {
    if (press_ != Press::Left) return;
    press_ = Press::None;
    if (pane_.CellDragArmed()) {
        // The drag is disarmed whether or not outlines were shown; otherwise later moves would go
        // on as a drag with no button held.
        pane_.ArmCellDrag(false);
        if (pane_.HasDragOutlines()) {
            const QPoint inPane = mapToParent(event.position().toPoint());
            // The drag may have bound the cell to another document.
            if (pane_.EndCellDrag(event.modifiers() & Qt::ControlModifier, inPane)) return;
        }
    }
    // With Shift or Ctrl the press selected the cell in any case, and the release settles the
    // toggle: a cell selected before ends unselected, an unselected one stays selected. A plain
    // click on one of several selected cells narrows the selection to it here.
    if (ShiftOrCtrl(pressFlags_)) {
        SetSelected(!selectedBeforePress_);
    } else if (selectedBeforePress_) {
        pane_.SelectOnly(GetIndex());
    }
}

void CThumbnailCell::OnRightPress(const QMouseEvent& event) {
    const int flags = KeyFlagsOf(event);
    // This combination belongs to OnRightDoubleClick. Since press_ does not become Right, the
    // first click's release opens no context menu in its way.
    if (AllHeld(flags,
                cell_layout::kMkLeftButton | cell_layout::kMkShift | cell_layout::kMkControl)) {
        return;
    }
    if (press_ == Press::Left) return;
    press_ = Press::Right;
    // A right click on a selected cell keeps the whole selection, so the menu can act on all of
    // it. On an unselected cell it starts a new selection, or adds to the present one with Shift
    // or Ctrl.
    if (!ShiftOrCtrl(flags) && !IsSelected()) pane_.SelectOnly(GetIndex());
    SetSelected(true);
    setFocus();
}

void CThumbnailCell::OnRightRelease(const QMouseEvent& event) {
    if (press_ != Press::Right) return;
    press_ = Press::None;
    // Letting the button go outside the cell cancels the menu; the selection made by the press
    // stays.
    if (!rect().contains(event.position().toPoint())) return;
    OpenContextMenu(event.globalPosition().toPoint());
}

void CThumbnailCell::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (slot_ == nullptr) return;
    if (event->button() == Qt::RightButton) return OnRightDoubleClick(*event);
    if (event->button() != Qt::LeftButton) return;
    // Qt sends a double click in place of the second press, so press_ stays None and the release
    // that follows leaves the selection alone.
    platform::PostPrivateMessage(&pane_, WM_THUMB_OPEN, GetIndex(), 0, ToMessageKey(Key()));
}

void CThumbnailCell::OnRightDoubleClick(const QMouseEvent& event) {
    const int all = cell_layout::kMkLeftButton | cell_layout::kMkRightButton |
                    cell_layout::kMkShift | cell_layout::kMkControl;
    if (!AllHeld(KeyFlagsOf(event), all)) return;
    if (!rect().contains(event.position().toPoint())) return;
    SetSelected(true);
    // The format menu is for one document in folder mode. The cell was selected just before, so a
    // count of two or more means that others are selected too.
    if (pane_.SelectedEntries().size() >= 2 || !FolderMode()) return;
    if (!Records().KeepFolderCurrent()) return platform::Warn("パスが不正です。(TORBDC:01)");
    RunMenu(*cell_menus::BuildFormatMenu(pane_.Host()), event.globalPosition().toPoint());
}

void CThumbnailCell::OpenContextMenu(QPoint global) {
    const bool several = pane_.SelectedEntries().size() >= 2;
    // In folder mode the folder has to be current before the menu is built; if it cannot be, the
    // user is warned and no menu opens. Hit mode skips this step.
    if (FolderMode() && !Records().KeepFolderCurrent()) {
        return platform::Warn("パスが不正です。(TORBU:01)");
    }
    const cell_menus::MenuTarget target{
        .folderMode = FolderMode(), .document = IsDocument(), .several = several};
    RunMenu(*cell_menus::BuildCellMenu(target, pane_.Host()), global);
}

void CThumbnailCell::RunMenu(QMenu& menu, QPoint global) {
    // The menu runs an event loop of its own, in which the cell may be bound to another document.
    // Comparing the keys afterwards keeps the command from reaching a document it was not chosen
    // for.
    const ObjectKey key = Key();
    const int command = RunPopupMenu(menu, global);
    if (command == 0 || slot_ == nullptr || Key() != key) return;
    RunCommand(command);
}

void CThumbnailCell::RunCommand(int command) {
    using To = cell_menus::CommandPost::To;
    // PostOf picks the receiver from the command, the mode and the index. A post to the pane
    // carries the document's key only when it is marked as keyed; a command without a receiver
    // does nothing.
    const cell_menus::CommandPost post = cell_menus::PostOf(command, FolderMode(), GetIndex());
    PaneHost& host = pane_.Host();
    switch (post.to) {
        case To::Pane:
            platform::PostPrivateMessage(
                &pane_, post.message, post.wParam, 0,
                post.keyed ? std::optional(ToMessageKey(Key())) : std::nullopt);
            return;
        case To::View:
            return host.PostCommandToView(post.message);
        case To::Frame:
            return host.PostCommandToFrame(post.message);
        case To::Conversion:
            return host.ConvertImageFormat(GetIndex());
        case To::Nothing:
            return;
    }
}

// Repeats are not passed on; the key goes no further either way.
void CThumbnailCell::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // The first argument tells a press (1) from a release (2).
    if (!event->isAutoRepeat() && event->count() == 1) pane_.HandleCellKey(1, event->key());
}

void CThumbnailCell::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (!event->isAutoRepeat() && event->count() == 1) pane_.HandleCellKey(2, event->key());
}

// A message without a key needs only a bound cell. The four known messages return true even when
// dropped, so a stale one counts as handled; other private messages return false and do not reach
// QWidget::event.
bool CThumbnailCell::event(QEvent* event) {
    const platform::PrivateMessageEvent* message = platform::AsPrivateMessage(event);
    if (message == nullptr) return QWidget::event(event);
    // A message about the document the cell showed before it was bound anew
    // is dropped.
    const bool current =
        slot_ != nullptr && (!message->key() || *message->key() == ToMessageKey(Key()));
    switch (message->message()) {
        case WM_CAPTION_CLICK:
            if (current) {
                OnCaptionClick(static_cast<int>(message->wParam()),
                               static_cast<int>(message->lParam()));
            }
            return true;
        case WM_PAGEBAR_PRESS:
            if (current) OnPageBarPress();
            return true;
        case WM_PAGEBAR_STEP:
            if (current) OnPageBarStep(static_cast<int>(message->wParam()));
            return true;
        case WM_TITLEEDIT_END:
            if (current) {
                OnTitleEditEnd(static_cast<int>(message->wParam()),
                               static_cast<int>(message->lParam()));
            }
            return true;
        default:
            return false;
    }
}

void CThumbnailCell::OnCaptionClick(int keyFlags, int line) {
    BringToTop();
    setFocus();
    // Without the left button in the flags the click toggles the selection. A left click on an
    // unselected cell selects it, and the next one, finding it selected, opens the editor on the
    // line clicked.
    if (!(keyFlags & cell_layout::kMkLeftButton)) {
        SetSelected(!IsSelected());
    } else if (!IsSelected()) {
        SetSelected(true);
    } else {
        BeginTitleEdit(line);
    }
}

void CThumbnailCell::OnPageBarPress() {
    pane_.SelectOnly(GetIndex());
    BringToTop();
    setFocus();
}

void CThumbnailCell::OnPageBarStep(int step) {
    ThumbnailRecords& records = Records();
    if (FolderMode() && !records.KeepFolderCurrent()) {
        platform::Warn("パスが不正です。(TOTBC:01)");
        return;
    }
    StackInfo stack;
    const std::int32_t read = records.GetStackInfo(Entry(), stack);
    // A stack that cannot be read is not stepped: its zero-filled record
    // would name no stack.
    if (read != 0) return pane_.ReportFailure(records.FailureText(read));
    // Step 1 goes back a page, 2 goes forward and 3 lets ChooseShownPage settle the page; if it
    // answers false, or the step is any other number, nothing is stored.
    if (step == 1) {
        --stack.CurPageNo;
    } else if (step == 2) {
        ++stack.CurPageNo;
    } else if (step != 3 || !ChooseShownPage(pane_, *this, Entry(), stack)) {
        return;
    }
    // The records are written before the cell changes, so a failed write leaves the old page
    // showing.
    const std::int32_t stored = records.SetCurrentPage(Entry(), stack);
    if (stored != 0) return pane_.ReportFailure(records.FailureText(stored));
    if (!FolderMode()) {
        // GetTopCenter took the scroll origin off, so adding it gives content coordinates again:
        // 200 + 300 is 500. In hit mode this anchor replaces the stack's recorded position before
        // the slot is bound to the record.
        const QPoint anchor = GetTopCenter() + pane_.ScrollOrigin();
        stack.StackPosX = anchor.x();
        stack.StackPosY = anchor.y();
    }
    slot_->Bind(slot_->Index(), &stack, nullptr);
    // The picture still shows the former page; forgetting it makes the coming paint load the new
    // one.
    ForgetPicture();
    update();
    BringToTop();
    ShowParts();
    SetSelected(true);
}
