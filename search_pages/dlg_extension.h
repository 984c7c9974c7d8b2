// CDlgExtension: the dialog in which the user composes a list of extensions
// from a table of candidates. Mode 1 offers the file kinds of the search,
// mode 2 those of the settings sheet's printing. The list comes in and goes
// out as text ("*.bmp, *.tif").
#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

class CDlgExtension final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kSearchMode = 1;
    static constexpr int kPrintMode = 2;

    CDlgExtension(int mode, const QString& list, QWidget* parent = nullptr);

    // The chosen entries joined by ", ", as OK left them (the incoming list
    // until then).
    QString List() const { return list_; }

    void accept() override;

private:
    void AddCandidate();
    void RemoveChosen();
    void FollowChosenSelection();

    QListWidget* candidates_;
    QListWidget* chosen_;
    QPushButton* removeButton_;
    QString list_;
};
