// CDlgColorChoice: the modal dialog in which the user picks one of the nine
// folder colours. exec() answers the colour (0 to 8), or -1 when the user
// cancels.
#pragma once

#include <QDialog>

class CDlgColorChoice final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kCancelled = -1;

    explicit CDlgColorChoice(QWidget* parent = nullptr);

    void reject() override;
};
