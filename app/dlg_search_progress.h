// CDlgSearchProgress: the modeless progress dialog of a search, over its
// disabled owner: hits found, progress and status. The search database
// reports to it and asks it for the user's cancel.
#pragma once

#include <string>

#include "app/modeless_dialog.h"
#include "search/search_progress.h"

class QLabel;

class CDlgSearchProgress : public ModelessDialog, public search::SearchProgress {
    Q_OBJECT

public:
    explicit CDlgSearchProgress(QWidget* parent = nullptr);

    bool Create(QWidget* parent);
    void SetHitCount(int count) override;
    void SetProgressCount(int done, int total) override;
    void SetStatusText(const std::string& text) override;
    bool CheckCancel() override;

protected:
    void OnCancel() override { RequestCancel(); }

private:
    QLabel* count_;
    QLabel* status_;
};
