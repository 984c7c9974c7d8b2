// CDlgKankyoImage: the settings sheet's page "画像登録": the storage format
// of registered images by colour kind, and the resolution assumed for BMP
// files that state none.
#pragma once

#include "app/kankyo_page.h"

class QComboBox;

class CDlgKankyoImage final : public CKankyoPage {
    Q_OBJECT

public:
    explicit CDlgKankyoImage(QWidget* parent = nullptr);

    void Load(const SettingsBlock& values) override;
    void Store(SettingsBlock& values) const override;

private:
    QComboBox* mono_;
    QComboBox* grey_;
    QComboBox* palette_;
    QComboBox* fullColour_;
    QComboBox* bmpResolution_;
};
