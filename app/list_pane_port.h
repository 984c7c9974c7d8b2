// The list pane as the document asks for it: the pane widget (which knows
// nothing of the document's layer) behind the document's interface. The
// main view owns one for its pane.
#pragma once

#include "app/document/list_pane_api.h"
#include "panes/list_pane.h"

class ListPanePort final : public ListPaneApi {
public:
    explicit ListPanePort(CListPane& pane) : pane_(pane) {}

    void DeleteAllRows() override { pane_.DeleteAllRows(); }
    void AddRow(int index, const StackInfo* stack, const ItemInfo& item) override {
        pane_.AddRow(index, stack, item);
    }
    int RowCount() const override { return pane_.RowCount(); }
    void SortRows(int column, bool reportCount) override { pane_.SortRows(column, reportCount); }
    int SortColumn() const override { return pane_.SortColumn(); }
    bool SortDescending() const override { return pane_.SortDescending(); }
    QPoint ScrollPosition() const override { return pane_.ScrollPosition(); }
    void RestoreScrollPosition(QPoint position) override { pane_.RestoreScrollPosition(position); }
    void SelectOnlyEntry(int index) override { pane_.SelectOnlyEntry(index); }
    void UpdateStackRow(int index, const StackInfo& stack) override {
        pane_.UpdateRow(index, &stack, nullptr);
    }

private:
    CListPane& pane_;
};
