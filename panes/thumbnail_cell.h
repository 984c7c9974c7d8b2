// CThumbnailCell: the windows of one document of a thumbnail pane, made
// when its slot (ThumbnailSlot) comes into view: the picture window (frame,
// picture, marks), and beside it in the pane its caption lines and a stack's
// page bar, all standing where the slot says. It keeps its picture loaded
// once per showing: a stored thumbnail is read while painting; a thumbnail
// that is missing or stale is made and stored right after the paint that
// found it, the cell showing a placeholder meanwhile. Made and owned by its
// pane, which pools cells and gives them to other slots.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "panes/thumbnail_picture.h"
#include "store/records.h"

class CThumbnailPageBar;
class CThumbnailPane;
class QMenu;
class CThumbnailTextLine;
class CThumbnailTitleEdit;
class ThumbnailRecords;
class ThumbnailSlot;
struct ItemEntry;

class CThumbnailCell final : public QWidget {
public:
    CThumbnailCell(CThumbnailPane& pane, int mode, QWidget* parent);
    ~CThumbnailCell() override;
    CThumbnailCell(const CThumbnailCell&) = delete;
    CThumbnailCell& operator=(const CThumbnailCell&) = delete;

    // Shows `slot`, its windows standing where it says, with the picture
    // still to be read; null hides all four windows and forgets the picture.
    void Attach(ThumbnailSlot* slot);
    // In hit mode the picture is made at once from `thumb` (or the file's
    // icon), the file `page` lying in `folderPath`.
    void ShowGivenPicture(const ItemInfo& page, const ThumbInfo* thumb,
                          const std::string& folderPath, bool annotated);
    // The slot moved, or its size or captions changed: the windows follow.
    void Relayout();
    // The selection changed: the frame is repainted.
    void UpdateFrame();

    // What the slot shown says (for the pane's owner and for tests).
    int GetIndex() const;
    ObjectKey Key() const;
    bool IsDocument() const;
    bool IsSelected() const;
    bool SetSelected(bool selected);
    bool IsPlaced() const;
    // The anchor in the pane's client coordinates.
    QPoint GetTopCenter() const;
    // The width and height of the cell from its anchor.
    QSize GetExtent() const;
    // The picture window's client rectangle less a stack's back page.
    QRect GetPictureRect() const;
    // Raises the caption lines, the picture and the page bar, in that order.
    void BringToTop();
    // The document's records or thumbnail changed: the next paint reads the
    // captions and the picture again.
    void SetReloadPending(bool pending);
    // The holder's folder was made current: a cell that waited for it reads
    // its picture now.
    void FolderBecameCurrent();

    // The parts, for the pane and for tests.
    CThumbnailTextLine& DocumentTitleLine() const;
    CThumbnailTextLine& PageTitleLine() const;
    CThumbnailPageBar& PageBar() const;

    // Opens the in-place title editor over caption line `type`: 1 the
    // document's title, 2 the page's or item's title; an editor of that
    // type still open is closed first. The editor open over that line, or
    // null.
    void BeginTitleEdit(int type);
    CThumbnailTitleEdit* TitleEditor(int type) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A left press selects (Shift or Ctrl toggle on the release) and, in
    // folder mode, arms the pane's drag, which the moves then carry; a right
    // press selects and its release inside the cell opens the cell's menu.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left: the document is opened. Right with the left button, Shift and
    // Ctrl held: the hidden menu of the picture format conversion.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Keys that are not repeats go to the pane.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // How far the picture has come since the binding.
    enum class PictureState {
        Unloaded,             // the next paint reads it
        WaitingForFolder,     // the pane makes the folder current, then it is read
        WaitingForThumbnail,  // its thumbnail is being made
        Shown,
        FileMissing,  // an image page without its file or thumbnail
    };
    // What the records say of the page the cell shows.
    struct ShownPage {
        ItemInfo page;
        ThumbInfo thumb;
        bool hasThumb = false;
        std::string file;
        bool fileExists = false;
        bool annotated = false;
    };

    ThumbnailRecords& Records() const;
    ItemEntry& Entry() const;
    bool FolderMode() const;
    // Shows the parts that belong to the document.
    void ShowParts();
    // Forgets the picture: the next paint reads it.
    void ForgetPicture();

    // Reads the shown page; failures are reported by the pane afterwards.
    ShownPage ReadShownPage();
    // Makes the picture as far as painting may: from the stored thumbnail,
    // or an icon, or a placeholder with the work posted.
    void LoadPicture();
    // Makes the missing or stale thumbnail of the document bound as `key`.
    void MakeThumbnail(ObjectKey key);
    // The entry's thumbnail size follows the loaded picture; the picture
    // window follows after the paint.
    void FitToPicture();
    void ApplyThumbSize(ObjectKey key);

    // In folder mode, while a drag of other cells would drop on this one.
    bool IsDropTarget() const;
    void PaintFrame(QPainter& painter) const;
    void PaintDropTargetMark(QPainter& painter) const;
    void PaintPicture(QPainter& painter) const;

    void OnLeftPress(const QMouseEvent& event);
    void OnLeftRelease(const QMouseEvent& event);
    void OnRightPress(const QMouseEvent& event);
    void OnRightRelease(const QMouseEvent& event);
    void OnRightDoubleClick(const QMouseEvent& event);
    // Shows the cell's menu at the screen point and runs the command chosen.
    void OpenContextMenu(QPoint global);
    // Shows `menu` and runs the command chosen, unless the cell was bound
    // to another document meanwhile.
    void RunMenu(QMenu& menu, QPoint global);
    void RunCommand(int command);

    // `line` is the caption clicked: 1 the document's title, 2 the page's.
    void OnCaptionClick(int keyFlags, int line);
    void OnPageBarPress();
    void OnPageBarStep(int step);

    // The editor `id` reported its end (0 commit, 1 cancel): the new title
    // is checked and stored, or the editor opens again when it is refused.
    void OnTitleEditEnd(int id, int how);
    // Closes the open editors without storing anything.
    void CloseTitleEditors();

    CThumbnailPane& pane_;
    const int mode_;
    ThumbnailSlot* slot_ = nullptr;
    PictureState state_ = PictureState::Unloaded;
    ThumbnailPicture picture_;
    // Which button has been pressed on the cell and not yet released.
    enum class Press { None, Left, Right };
    Press press_ = Press::None;
    // The key flags and the selection at the left press.
    int pressFlags_ = 0;
    bool selectedBeforePress_ = false;
    // Where the pointer was at the last step of a drag, on the screen.
    QPoint lastMouse_;
    // Siblings in the pane's client area, deleted with the cell.
    QPointer<CThumbnailTextLine> documentTitle_;
    QPointer<CThumbnailTextLine> pageTitle_;
    QPointer<CThumbnailPageBar> pageBar_;
    // The in-place title editors while open, children of the pane's client
    // area like the parts.
    QPointer<CThumbnailTitleEdit> documentTitleEdit_;
    QPointer<CThumbnailTitleEdit> pageTitleEdit_;
};
