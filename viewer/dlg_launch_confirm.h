// The panel the viewer shows in place of its frames when the page is no
// image: it names the file and offers to open it with the program the
// desktop associates with its type. It never starts a program itself: an
// executable file or a desktop launcher is refused. A hidden child of the
// main frame, made once; the viewer mode places and shows it.
#pragma once

#include <QDialog>
#include <string>

class QLabel;

class CDlgLaunchConfirm final : public QDialog {
public:
    explicit CDlgLaunchConfirm(QWidget* parent = nullptr);

    // Takes the file `fileName` in `folder` and shows its name.
    void Run(const std::string& folder, const std::string& fileName);

    const std::string& Folder() const { return folder_; }
    const std::string& FileName() const { return fileName_; }

    // Opens the file with its program (or tells why not) and hides the
    // panel.
    void accept() override;

private:
    QLabel* fileLabel_;
    std::string folder_;
    std::string fileName_;
};
