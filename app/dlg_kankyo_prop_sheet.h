// CDlgKankyoPropSheet: the settings sheet "環境設定", a modal dialog with
// seven pages (scan, image registration, display, OCR, printing, viewer,
// colours) that edits a copy of the settings block. A page is filled when
// it is first shown and checked when the user leaves it; OK checks the
// page shown and takes the values of every page that was shown.
#pragma once

#include <QDialog>
#include <vector>

#include "app/core/settings_block.h"
#include "app/dlg_kankyo_color.h"
#include "app/dlg_kankyo_print.h"

class CKankyoPage;
class QTabWidget;

// What the sheet's pages need from the rest of the program.
struct KankyoSheetServices {
    int ocrProductClass = 0;  // the installed OCR product's version class
    CDlgKankyoPrint::ExtensionChooser chooseExtensions;  // none: no extension dialog
    CDlgKankyoColor::ColorsChanged colorsChanged;
    int buttonFaceColor = 0;  // COLORREF
};

class CDlgKankyoPropSheet final : public QDialog {
    Q_OBJECT

public:
    CDlgKankyoPropSheet(const SettingsBlock& values, const KankyoSheetServices& services,
                        QWidget* parent = nullptr);

    // The values, with those of the pages shown taken back after OK.
    const SettingsBlock& Values() const { return values_; }

    void accept() override;

private:
    void ShowPage(int index);
    CKankyoPage* Page(int index) const;

    SettingsBlock values_;
    QTabWidget* tabs_;
    std::vector<bool> shown_;
    int current_ = 0;
};
