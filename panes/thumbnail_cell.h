// CThumbnailCell: one document of a thumbnail pane, a stack or a single item.
// The cell is the picture window (frame, picture, marks); its caption lines
// and a stack's page bar stand beside it in the pane. It keeps its picture
// loaded once per binding: a stored thumbnail is read while painting; a
// thumbnail that is missing or stale is made and stored right after the
// paint that found it, the cell showing a placeholder meanwhile. Made and
// owned by its pane, which pools cells and binds them to other documents.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "panes/thumbnail_picture.h"
#include "store/records.h"

class CThumbnailPageBar;
class CThumbnailPane;
class CThumbnailTextLine;
class ThumbnailRecords;
struct ItemEntry;

class CThumbnailCell final : public QWidget {
public:
    CThumbnailCell(CThumbnailPane& pane, int mode, QWidget* parent);
    ~CThumbnailCell() override;
    CThumbnailCell(const CThumbnailCell&) = delete;
    CThumbnailCell& operator=(const CThumbnailCell&) = delete;

    // Binds the cell to holder entry `index` with its records: a stack's and
    // the page it shows (read when not given), or an item's (read when
    // neither is given), and places it at its stored position. In hit mode
    // with `loadNow` the picture is made at once from `thumb` (or the
    // file's icon), the file lying in `folderPath`.
    void SetItem(int index, const StackInfo* stack, const ItemInfo* item, bool loadNow,
                 const ThumbInfo* thumb, const std::string& folderPath, bool annotated);

    int GetIndex() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    // The key of the document bound last.
    ObjectKey Key() const { return key_; }
    bool IsDocument() const { return key_.Kind == ObjectKey::kStack; }

    bool IsSelected() const { return selected_; }
    // Sets the selection; a change repaints the frame only. The new state.
    bool SetSelected(bool selected);

    // True when the cell stands where its record put it (or was placed
    // since); false while it waits for a place below the others.
    bool IsPlaced() const { return placed_; }
    void SetPlaced(bool placed) { placed_ = placed; }

    // Moves the cell's four windows so that its anchor stands at `anchor` -
    // `origin` (anchor in content, origin the scroll origin).
    void MoveTo(QPoint anchor, QPoint origin);
    // The anchor in the pane's client coordinates.
    QPoint GetTopCenter() const;
    // The width and height of the cell from its anchor.
    QSize GetExtent() const;
    // The picture window's client rectangle less a stack's back page.
    QRect GetPictureRect() const;
    // Shows the parts that belong to the document, or hides all four (and
    // forgets the picture and the selection).
    void Show(bool show);
    // Raises the caption lines, the picture and the page bar, in that order.
    void BringToTop();
    // The document's records or thumbnail changed: the next paint reads the
    // captions and the picture again.
    void SetReloadPending(bool pending);
    // The caption fonts changed: the lines fit their texts anew and the
    // cell keeps its anchor.
    void RefitCaptions();
    // The holder's folder was made current: a cell that waited for it reads
    // its picture now.
    void FolderBecameCurrent();

    // The parts, for the pane and for tests.
    CThumbnailTextLine& DocumentTitleLine() const;
    CThumbnailTextLine& PageTitleLine() const;
    CThumbnailPageBar& PageBar() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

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
    std::string PageTitleText(const ItemInfo& page) const;
    // Moves the cell to its stored anchor (also (0, 0) when `always`) and
    // marks it placed, or to the origin, unplaced.
    void Place(QPoint stored, bool always);

    // Reads the shown page; failures are reported by the pane afterwards.
    ShownPage ReadShownPage();
    // Sets the captions from the records read again.
    void ReloadCaptions(const ItemInfo& page);
    // Makes the picture as far as painting may: from the stored thumbnail,
    // or an icon, or a placeholder with the work posted.
    void LoadPicture();
    // Makes the missing or stale thumbnail of the document bound as `key`.
    void MakeThumbnail(ObjectKey key);
    // The entry's thumbnail size follows the loaded picture; the picture
    // window follows after the paint.
    void FitToPicture();
    void ApplyThumbSize(ObjectKey key);

    void PaintFrame(QPainter& painter) const;
    void PaintPicture(QPainter& painter) const;

    void OnPageBarPress();
    void OnPageBarStep(int step);

    CThumbnailPane& pane_;
    const int mode_;
    int index_ = -1;
    ObjectKey key_;
    bool selected_ = false;
    bool placed_ = false;
    bool reloadPending_ = false;
    PictureState state_ = PictureState::Unloaded;
    ThumbnailPicture picture_;
    // Siblings in the pane's client area, deleted with the cell.
    QPointer<CThumbnailTextLine> documentTitle_;
    QPointer<CThumbnailTextLine> pageTitle_;
    QPointer<CThumbnailPageBar> pageBar_;
};
