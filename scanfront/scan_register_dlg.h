// The saved-conditions page of the scanner dialog (its third tab): the
// current scan conditions saved under a name in "RegParam.prm", listed by
// name, recalled into the panel and deleted. The scanner dialog owns the
// page, fills its current conditions before showing it and closes its file
// when it stops.
#pragma once

#include <QWidget>
#include <string>

#include "scanfront/reg_param_file.h"
#include "scanfront/saved_conditions.h"
#include "scanfront/scan_page_host.h"
#include "twainport/twain_test_state.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace scanfront {

class CScanRegisterDlg final : public QWidget {
public:
    // Opens "RegParam.prm" at `path`, by default the one of the scanner
    // settings folder; without a usable file the page lists nothing and
    // saves nothing.
    CScanRegisterDlg(ScanPageHost& host, twainport::TwainTestState& state, QWidget* parent,
                     const std::string& path = DefaultPath());

    static std::string DefaultPath();

    // The conditions "追加" saves, shown in the page's conditions group.
    void SetCurrentConditions(const CurrentConditions& conditions);
    const CurrentConditions& currentConditions() const { return current_; }

    // Closes the file; the page then saves and recalls nothing.
    void CloseFile();

    QWidget* firstControl() const;
    QWidget* lastControl() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowConditions();
    void UpdateButtons();
    void OnNameEdited();
    void OnAdd();
    void OnDelete();
    void OnRecall();
    void InsertRow(int slot, const RegParamRecord& record);
    QTreeWidgetItem* RowNamed(const QString& name) const;
    QTreeWidgetItem* SelectedRow() const;
    void TrimName();

    ScanPageHost& host_;
    twainport::TwainTestState& state_;
    RegParamFile file_;
    CurrentConditions current_;
    QLineEdit* name_;
    QCheckBox* saveArea_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* recall_;
    QTreeWidget* list_;
    QLabel* resolution_;
    QLabel* density_;
    QLabel* feeder_;
    QLabel* method_;
};

}  // namespace scanfront
