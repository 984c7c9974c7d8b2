// The direct-drive scanner selection: one radio button for each model, and
// for the parallel model the port it is connected to. The scanner driver
// dialog runs it modally from its button for older drivers.
#pragma once

#include <QDialog>

#include <string>

#include "scanfront/direct_drive_models.h"

class QButtonGroup;
class QLabel;
class QListWidget;

namespace scanfront {

class CScannerSelectDlg final : public QDialog {
public:
    // Starts with `selection` (kNoDirectDrive: none) and `port` selected in
    // the port list of `kind` (its first port when it is none of them).
    CScannerSelectDlg(int selection, PortKind kind, const std::string& port, QWidget* parent);

    // The model chosen (kNoDirectDrive: none); after Cancel, kTwainSelection.
    int selection() const { return selection_; }
    // The port chosen, empty when none.
    const std::string& port() const { return port_; }

    void accept() override;
    void reject() override;

protected:
    // Tab from OK before a model is chosen goes to the first model.
    bool focusNextPrevChild(bool next) override;

private:
    void OnModel(int selection);

    QButtonGroup* models_;
    QLabel* portLabel_;
    QListWidget* ports_;
    QWidget* ok_ = nullptr;
    int selection_;
    std::string port_;
};

}  // namespace scanfront
