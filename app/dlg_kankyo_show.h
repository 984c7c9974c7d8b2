// CDlgKankyoShow: the settings sheet's page "表示": titles with or without
// their extension, the caption font size of the thumbnails in points, the
// folder shown at start, and thumbnails made at a refresh. It also holds
// the registration limit per folder, hidden and unused (the limit is
// always 500), shown by a right double click while the left and right
// buttons, Shift and Ctrl are held.
#pragma once

#include "app/kankyo_page.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

class CDlgKankyoShow final : public CKankyoPage {
    Q_OBJECT

public:
    explicit CDlgKankyoShow(QWidget* parent = nullptr);

    void Load(const SettingsBlock& values) override;
    bool Validate() override;
    void Store(SettingsBlock& values) const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QButtonGroup* extMode_;
    QLineEdit* fontSize_;
    QCheckBox* expand_;
    QCheckBox* makePrintThumb_;
    QLabel* limitLabel_;
    QLineEdit* limit_;
};
