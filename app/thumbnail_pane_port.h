// The thumbnail pane as the document asks for it: the pane widget (which
// knows nothing of the document's layer) behind the document's interface.
// The main view owns one for its pane.
#pragma once

#include "app/document/thumbnail_pane_api.h"
#include "panes/thumbnail_pane.h"

// Passes each call of the document's interface straight to the pane widget, with arguments and
// results unchanged, so that the document need not know the widget's class. It keeps no state of
// its own: cells, selection and scroll position stay in the pane, and calls made on the pane
// directly are seen through the port as well.
class ThumbnailPanePort final : public ThumbnailPaneApi {
public:
    explicit ThumbnailPanePort(CThumbnailPane& pane) : pane_(pane) {}

    void SetRedraw(bool on) override { pane_.SetRedraw(on); }
    void RepaintNow() override { pane_.RepaintNow(); }
    void ClearCells() override { pane_.ClearCells(); }
    // The pointers go through as they come, null included; AddHitCell likewise passes the pane
    // null for a hit without a stack or thumbnail.
    int AddCell(int index, const StackInfo* stack, const ItemInfo* item, const ThumbInfo* thumb,
                const std::string& folderPath, bool annotated) override {
        return pane_.AddCell(index, stack, item, thumb, folderPath, annotated);
    }
    int CellCount() const override { return pane_.CellCount(); }
    void PositionNewItems() override { pane_.PositionNewItems(); }
    bool AutoSort() const override { return pane_.AutoSort(); }
    void ArrangeThumbnails(int sortCode, bool resetScroll, bool reportCount) override {
        pane_.ArrangeThumbnails(sortCode, resetScroll, reportCount);
    }
    void RecalcScrollExtent(bool resetScroll, bool reportCount) override {
        pane_.RecalcScrollExtent(resetScroll, reportCount);
    }
    QRect ClientRect() const override { return pane_.ClientRect(); }
    QPoint CellAnchor(int index) const override { return pane_.CellAnchor(index); }
    QSize CellExtent(int index) const override { return pane_.CellExtent(index); }
    QPoint ScrollOrigin() const override { return pane_.ScrollOrigin(); }
    void ScrollOriginTo(QPoint origin) override { pane_.ScrollOriginTo(origin); }
    void SelectOnly(int index) override { pane_.SelectOnly(index); }
    void RebindCell(int index, const StackInfo& stack) override { pane_.RebindCell(index, stack); }

private:
    // Not owned: the pane must outlive the port.
    CThumbnailPane& pane_;
};
