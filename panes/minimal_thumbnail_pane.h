// MinimalThumbnailPane: a plain grid of the current folder's documents, one
// named icon per holder entry, that stands behind the thumbnail pane's
// interface until the thumbnail pane with its cells is built. The main view
// owns it; a double click asks the view to open the document.
#pragma once

#include <QListWidget>

#include "panes/thumbnail_pane_api.h"

class MinimalThumbnailPane final : public QListWidget, public ThumbnailPaneApi {
    Q_OBJECT

public:
    explicit MinimalThumbnailPane(QWidget* parent = nullptr);

    void SetRedraw(bool on) override;
    void RepaintNow() override;
    void ClearCells() override;
    int AddCell(int index, const StackInfo* stack, const ItemInfo* item, const ThumbInfo* thumb,
                const std::string& folderPath, bool annotated) override;
    int CellCount() const override { return count(); }
    void PositionNewItems() override {}
    bool AutoSort() const override { return true; }
    void ArrangeThumbnails(int sortCode, bool resetScroll, bool reportCount) override;
    void RecalcScrollExtent(bool resetScroll, bool reportCount) override;
    QRect ClientRect() const override;
    QPoint CellAnchor(int index) const override;
    QSize CellExtent(int index) const override;
    QPoint ScrollOrigin() const override;
    void ScrollOriginTo(QPoint origin) override;
    void SelectOnly(int index) override;
    void SetCaptionFontSize(int tenths) override;

    // The entry of the first selected cell; -1 when none is selected.
    int FirstSelected() const;

signals:
    void openRequested(int index);
    // The number of documents shown, for the status bar.
    void countReported(int count);

private:
    QIcon stackIcon_;
    QIcon itemIcon_;
};
