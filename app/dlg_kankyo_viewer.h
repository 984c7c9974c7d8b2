// CDlgKankyoViewer: the settings sheet's page "ビューワー": whether the
// viewer asks before overwriting a changed page, and what a double click on
// a search hit opens.
#pragma once

#include "app/kankyo_page.h"

class QButtonGroup;

class CDlgKankyoViewer final : public CKankyoPage {
    Q_OBJECT

public:
    explicit CDlgKankyoViewer(QWidget* parent = nullptr);

    void Load(const SettingsBlock& values) override;
    void Store(SettingsBlock& values) const override;

private:
    QButtonGroup* confirm_;
    QButtonGroup* goFromSearch_;
};
