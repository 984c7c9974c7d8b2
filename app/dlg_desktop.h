// CDlgDesktop: the modal dialog in which the user adds desktops to the list
// and removes them. It works on a copy of the desktop bar's lines; after OK
// Desktops() gives the new list.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

class CDlgDesktop final : public QDialog {
    Q_OBJECT

public:
    CDlgDesktop(const std::vector<std::string>& desktops, QWidget* parent = nullptr);

    // The desktops in the list, in order.
    std::vector<std::string> Desktops() const;

    void accept() override;

private:
    void OnAdd();
    void OnDelete();
    void OnBrowse();

    QListWidget* list_;
    QLineEdit* edit_;
    QPushButton* add_;
    QPushButton* delete_;
};
