// CDlgCopyProgress: the modeless progress dialog of duplicating documents
// and rotating pages, over its disabled owner.
#pragma once

#include "app/document/copy_progress.h"
#include "app/modeless_dialog.h"

class QLabel;

class CDlgCopyProgress : public ModelessDialog, public CopyProgress {
    Q_OBJECT

public:
    explicit CDlgCopyProgress(QWidget* parent = nullptr);

    bool Create(QWidget* parent);
    // 1: duplicating ("複製"); any other mode: rotating ("回転").
    void SetMode(int mode);
    void SetTexts(const std::string& name, const std::string& count) override;
    // Pumps the waiting events; whether the user asked to cancel.
    bool CheckCancel() override;

protected:
    void OnCancel() override { RequestCancel(); }

private:
    QLabel* action_;
    QLabel* name_;
    QLabel* count_;
};
