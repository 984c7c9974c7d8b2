// CDlgKankyoOCR: the settings sheet's page "OCR": which OCR program reads
// the pages, the language and the width of the characters it writes. The
// OCR product can be chosen only when a supported version is installed.
#pragma once

#include "app/kankyo_page.h"

class QButtonGroup;

class CDlgKankyoOCR final : public CKankyoPage {
    Q_OBJECT

public:
    // `ocrProductClass`: the installed OCR product's version class (0 when
    // it is absent, 1 for versions older than 4).
    explicit CDlgKankyoOCR(int ocrProductClass, QWidget* parent = nullptr);

    void Load(const SettingsBlock& values) override;
    void Store(SettingsBlock& values) const override;

private:
    void EnableStringTypes();

    int ocrProductClass_;
    QButtonGroup* program_;
    QButtonGroup* language_;
    QButtonGroup* stringType_;
};
