// CDlgKankyoScan: the settings sheet's page "スキャン": the title of a
// scanned document (base, date, time) and what is done to scanned pages.
#pragma once

#include "app/kankyo_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CDlgKankyoScan final : public CKankyoPage {
    Q_OBJECT

public:
    explicit CDlgKankyoScan(QWidget* parent = nullptr);

    void Load(const SettingsBlock& values) override;
    bool Validate() override;
    void Store(SettingsBlock& values) const override;

private:
    void EnableRotations();

    QLineEdit* titleBase_;
    QComboBox* date_;
    QComboBox* time_;
    QCheckBox* spin_;
    QButtonGroup* spinR_;
    QCheckBox* invert_;
    QCheckBox* createStack_;
    QCheckBox* deskew_;
};
