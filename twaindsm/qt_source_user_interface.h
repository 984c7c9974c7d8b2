// The source's dialog as the manager's SourceUserInterface: a SourceDialog
// shown over the application's window for as long as the object lives.
// MORTENAB_DSM_AUTOSCAN=N presses "Scan" N times, each once the dialog is
// ready, then "Close", for runs without anyone at the screen.
#pragma once

#include <QPointer>

#include "twaindsm/source_dialog.h"
#include "twaindsm/source_user_interface.h"

namespace twaindsm {

class QtSourceUserInterface final : public SourceUserInterface {
public:
    // The maker to install in the manager: null without a widget application.
    static std::unique_ptr<SourceUserInterface> Make(const std::string& title,
                                                     const std::string& summary, void* parent,
                                                     Actions actions);
    ~QtSourceUserInterface() override;

    void SetReady(bool ready) override;

private:
    QtSourceUserInterface(SourceDialog* dialog, int autoScans);
    void PressNext();

    QPointer<SourceDialog> dialog_;
    int autoScans_;  // presses of "Scan" left before "Close"; -1: none automatic
};

}  // namespace twaindsm
