// The scanner dialog's conditions panel (its first tab): scan type,
// resolution, density list and slider, scan method, feeder, the interval
// scan's numbers and the buttons, whose commands it sends to the dialog. It
// reads its conditions from [CTL PANEL] when made and saves them on request;
// it keeps the dialog's scan resolution and current density value and writes
// the density pairs it changes into the scan state's test state. The dialog
// owns it and the scan state outlives it.
#pragma once

#include <QWidget>
#include <string>

#include "scanfront/resolution_list.h"
#include "scanfront/scan_state.h"
#include "scanfront/scanner_settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace scanfront {

class CNumEdit;

// The scan methods ([CTL PANEL] "SCAN OPTION").
inline constexpr int kNormalScan = 0;
inline constexpr int kIntervalScan = 1;

// What the panel holds when a command starts.
struct ScanPanelValues {
    int scanType = 0;           // 0 black and white, 1 grey, 2 colour
    int densitySelection = -1;  // the density list's entry, -1 for none
    std::string densitySelectionText;
    std::string densityText;     // the density shown, "%d"
    int density = 0;             // the current density value
    int resolution = 400;        // the scan resolution
    std::string resolutionText;  // the resolution list's text, "" without one
    bool feeder = false;         // "ADF取込"
    int method = kNormalScan;
    int pages = 50;              // "ｽｷｬﾝ枚数："
    int intervalSeconds = 5;     // "間隔秒数："
    int startDelaySeconds = 5;   // "ｽｷｬﾅ起動遅延秒数："
    bool automaticArea = false;  // "ｽｷｬﾝ範囲の自動設定"
};

class CScanPanelDlg final : public QWidget {
    Q_OBJECT

public:
    CScanPanelDlg(ScanState& state, const ScannerSettings& settings, QWidget* parent);

    ScanPanelValues Values() const;
    // Writes every [CTL PANEL] key of the panel; false when one could not
    // be written.
    bool SaveConditions(ScannerSettings& settings) const;

    // The entries of the scan type list (1 to 3).
    int ScanTypeCount() const;

    // Recalled conditions: the resolution list's entry of `dpi` (else its
    // second entry); the feeder; the method; the scan type with, for black
    // and white, the density list's entry, taking that choice's density;
    // then the density shown and the slider's position.
    void SelectResolution(int dpi);
    void SetFeeder(bool on);
    void SetMethod(int method);
    void SelectScanType(int scanType, int densitySelection);
    void SetDensityValue(int value);

    QWidget* slider() const;
    // The controls a Tab into and out of the page reaches.
    QWidget* firstControl() const;
    QWidget* lastControl() const;

signals:
    // A button, a list or the slider asks the dialog to run command `id`.
    void command(int id);
    // The preview is to be erased and painted again.
    void previewErased();
    // The owner window is to be painted again.
    void ownerRepaintRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MakeControls();
    void Connect();
    void Load(const ScannerSettings& settings);
    void LoadResolutions(const ScannerSettings& settings);
    void LoadScanTypes(const ScannerSettings& settings);
    void LoadDensity(const ScannerSettings& settings);
    void LoadRanges();
    void SetDensity(int value, bool user);
    void SwitchMethod(int method);
    void ApplyScanTypeRule();
    void ApplyGreyOrColourRule();
    bool IsGreyOrColour() const;
    void TakeSliderPosition();
    void OnDensitySelected();
    void OnScanTypeChanged();
    void OnSliderMoved(int value);
    void OnSliderEnd();
    void OnResolutionChosen();
    void OnPrescan();
    void OnScan(int id);

    ScanState& state_;
    ResolutionList resolutions_;
    int scanResolution_ = 400;
    int density_ = 0;
    bool noFeeder_ = false;

    QComboBox* scanType_;
    QLabel* resolutionLabel_;
    QComboBox* resolution_;
    QLabel* densityLabel_;
    QComboBox* densityList_;
    QGroupBox* densityGroup_;
    QSlider* slider_;
    QLabel* densityText_;
    QLabel* darker_;
    QLabel* middle_;
    QLabel* lighter_;
    QRadioButton* normal_;
    QRadioButton* interval_;
    QButtonGroup* method_;
    QCheckBox* feeder_;
    QCheckBox* automaticArea_;
    QLabel* pagesLabel_;
    CNumEdit* pages_;
    QLabel* intervalLabel_;
    CNumEdit* intervalSeconds_;
    QLabel* startDelayLabel_;
    CNumEdit* startDelay_;
    QPushButton* prescan_;
    QPushButton* scan_;
    QPushButton* intervalScan_;
    QPushButton* end_;
    QPushButton* cancel_;
};

}  // namespace scanfront
