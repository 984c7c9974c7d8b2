// The density page of the scanner dialog (its second tab): the current
// (density, contrast) pairs of the presets the user can choose, edited
// beside their default values, applied, restored to the defaults or undone,
// and stored per source through the TWAIN library. The scanner dialog owns
// the page and the test state it edits.
#pragma once

#include <QWidget>
#include <array>

#include "scanfront/scan_page_host.h"
#include "twainport/twain_test_state.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace scanfront {

class CDensityPresetDlg final : public QWidget {
public:
    CDensityPresetDlg(ScanPageHost& host, twainport::TwainTestState& state, QWidget* parent);

    // The controls a Tab into and out of the page reaches.
    QWidget* firstControl() const;
    QWidget* lastControl() const;

    static constexpr int kEditCount = 14;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowValues();
    void OnEdited(size_t edit);
    void OnApply();
    void OnRestore();
    void OnUndo();
    void ReadEdits();
    void Store();

    ScanPageHost& host_;
    twainport::TwainTestState& state_;
    std::array<QLineEdit*, kEditCount> edits_{};
    std::array<QLabel*, kEditCount> defaults_{};
    QPushButton* apply_;
    QPushButton* restore_;
    QPushButton* undo_;
    twainport::Densities backup_{};
};

}  // namespace scanfront
