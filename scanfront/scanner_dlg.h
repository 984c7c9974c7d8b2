// The main scanner dialog: the preview with its scan-area tracker on the
// left, and on the right the tabs of the conditions panel, the density
// presets and the saved conditions. It opens and tests the source, runs the
// panel's scans on the library's scan state and saves the conditions when it
// ends with "終了". Made for one modal run by Run.
#pragma once

#include <QDialog>

#include "scanfront/dialog_scans.h"
#include "scanfront/preview_images.h"
#include "scanfront/scan_page_host.h"
#include "scanfront/scan_seams.h"
#include "scanfront/scan_state.h"

class QLabel;
class QTabWidget;

namespace scanfront {

class CAreaTrackerOverlay;
class CDensityPresetDlg;
class CMessagePopupWnd;
class CScanPanelDlg;
class CScanPreview;
class CScanRegisterDlg;

// The results of a run.
inline constexpr int kDialogEnded = 1;
inline constexpr int kDialogCancelled = 2;
inline constexpr int kDialogSourceFailed = -1;
inline constexpr int kDialogNoOwner = -3;

class CScannerDlg final : public QDialog, public ScanPageHost, private DialogScanHost {
public:
    // Runs the dialog modally over `state` for the owner (null: -3) with its
    // windows parented to `parent`, else to the owner: 1 ended by "終了",
    // Enter or a scan that used up its pages; 2 cancelled; -1 when the
    // source could not be opened or tested.
    static int Run(ScanState& state, QWidget* owner, QWidget* parent);

    CScannerDlg(ScanState& state, QWidget* owner, QWidget* parent);
    ~CScannerDlg() override;

    // Opens and tests the source and lays the dialog out; false when the
    // source failed (the dialog then ends with -1).
    bool Open();

    // ScanPageHost.
    void RunCommand(int id) override;
    void SelectTab(int index) override;
    PreviewRect TrackerRect() const override;
    void SetTrackerRect(const PreviewRect& rect) override;
    int ScanTypeCount() const override;
    void ApplyToPanel(const PanelRecall& recall) override;

    bool isStopped() const { return stopped_; }
    const PreviewImages& previews() const { return previews_; }
    CScanPreview* preview() const { return preview_; }
    CScanPanelDlg* panel() const { return panel_; }
    const CMessagePopupWnd* popup() const { return popup_; }

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // DialogScanHost.
    void EnableControls(bool enabled) override;
    void* PreviewWindow() override;
    void SetStatusText(const std::string& text) override;
    void Wait(int milliseconds) override;
    int RunIntervalCountdown(int pages, int seconds) override;
    void BringToTop() override;
    void RepaintOwner() override;

    void LayOut();
    void Place();
    void OnTabChanged(int index);
    PanelConditions PanelNow() const;
    CurrentConditions CurrentOfPanel() const;
    void ShowPreview();
    void Prescan();
    void Scan(DialogScanKind kind);
    void ReapplyDensityToPreview();
    void AutomaticAreaStep();
    void End();
    void Cancel();
    void Stop();
    void SaveConditions();
    QWidget* FirstControlOf(int tab) const;
    QWidget* LastControlOf(int tab) const;

    ScanState& state_;
    QWidget* owner_;
    bool stopped_ = false;
    bool sourceOpen_ = false;
    bool scanning_ = false;
    int prescanDpi_ = 100;
    PreviewImages previews_;
    CScanPreview* preview_;
    QLabel* status_;
    QTabWidget* tabs_;
    CScanPanelDlg* panel_ = nullptr;
    CDensityPresetDlg* density_ = nullptr;
    CScanRegisterDlg* register_ = nullptr;
    CMessagePopupWnd* popup_ = nullptr;
    CAreaTrackerOverlay* tracker_ = nullptr;
};

}  // namespace scanfront
