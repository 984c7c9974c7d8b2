// CMainFrame: the settings sheet.
#include "app/core/settings_sheet_rules.h"
#include "app/dlg_kankyo_prop_sheet.h"
#include "app/frame_document.h"
#include "app/main_frame.h"
#include "app/search_service.h"
#include "ocr/find_lettrix.h"
#include "platform/paths.h"

void CMainFrame::OnSettings() {
    Requests.RequestsBusy = true;
    // Copies taken before the sheet opens, because the preview through colorsChanged writes
    // straight into Settings and the old colours would otherwise be lost on cancel.
    const int backColor = Settings.KankyoColorBackColor;
    const int itemColor = Settings.KankyoColorItemColor;
    KankyoSheetServices sheetServices;
    sheetServices.ocrProductClass = ocr::FindLettrix();
    // The extension chooser is handed over only while the search is available; otherwise
    // chooseExtensions keeps its initial state.
    if (services_.search.Available()) {
        sheetServices.chooseExtensions = [this](QWidget& parent, const std::string& extensions) {
            return services_.search.ChoosePrintExtensions(parent, extensions);
        };
    }
    sheetServices.colorsChanged = [this](int back, int item) { SetPaneColors(back, item); };
    sheetServices.buttonFaceColor = ButtonFaceColor();
    CDlgKankyoPropSheet sheet(Settings, sheetServices, this);
    if (sheet.exec() == QDialog::Accepted) {
        FrameDocument& document = services_.document;
        const SheetOutcome outcome =
            TakeSheetValues(Settings, sheet.Values(), document.ShowsThumbnails());
        // The caption size is set before the pane is rebuilt, so that the rebuild already runs
        // with the new size.
        if (outcome.fontSizeChanged) {
            document.SetThumbnailCaptionFontSize(Settings.KankyoShowFontSize);
        }
        if (outcome.rebuildPane) {
            document.MakeListForThumbView(platform::WithTrailingSeparator(document.FolderPath()),
                                          false);
        }
        SaveSettings();
    } else {
        SetPaneColors(backColor, itemColor);
    }
    repaint();
    // Reached after accept and cancel alike, so requests queued while the sheet was open run
    // either way.
    DrainPendingRequests();
}

// Changes the colours in memory only; OnSettings stores them with SaveSettings once the sheet is
// accepted.
void CMainFrame::SetPaneColors(int backColor, int itemColor) {
    Settings.KankyoColorBackColor = backColor;
    Settings.KankyoColorItemColor = itemColor;
    repaint();
}
