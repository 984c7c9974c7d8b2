// CDlgSearchProgress: the modeless progress dialog of a search, over its
// disabled owner: hits found, progress and status.
#pragma once

#include "app/modeless_dialog.h"

class QLabel;

class CDlgSearchProgress : public ModelessDialog {
    Q_OBJECT

public:
    explicit CDlgSearchProgress(QWidget* parent = nullptr);

    bool Create(QWidget* parent);
    void SetHitCount(int count);
    void SetProgressCount(int done, int total);
    void SetStatusText(const QString& text);
    bool CheckCancel();

protected:
    void OnCancel() override { RequestCancel(); }

private:
    QLabel* count_;
    QLabel* status_;
};
