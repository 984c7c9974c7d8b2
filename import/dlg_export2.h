// CDlgExport2: the save dialog of an export, one per file: the folder
// browser with the file-name box, the format, colour and compression lists
// (the file is written unchanged, so they offer nothing and stay disabled),
// and "スキップ" to pass the file over. A chosen name is checked
// (export_name_check.h) before the dialog closes; a refused one keeps it
// open with the reason shown. Made by the export for each file it offers.
#pragma once

#include <QFileDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CDlgExport2 final : public QFileDialog {
public:
    enum class Answer { Export, Skip, Cancel };

    // Proposes `proposedPath` (a full path); `extension` is the exported
    // file's own, without its dot (may be empty), put on a name typed
    // without one.
    CDlgExport2(QWidget* parent, const std::string& proposedPath, std::string extension);

    // Runs the dialog (through the modal seam). With Export, ChosenPath
    // holds the checked full path.
    Answer DoModal();
    const std::string& ChosenPath() const { return chosen_; }

    QLineEdit& FileNameEdit() const;
    QPushButton& SaveButton() const;
    QPushButton& SkipButton() const { return *skip_; }
    QComboBox& FormatList() const { return *formatList_; }
    QComboBox& DepthList() const { return *depthList_; }
    QComboBox& CompressionList() const { return *compressionList_; }
    QCheckBox& MultiPageCheck() const { return *multiPage_; }

    // A folder typed or chosen is entered; a file name is checked and, when
    // it passes, taken with its extension.
    void accept() override;

private:
    void AddFormatRows();

    std::string extension_;
    std::string chosen_;
    bool skipped_ = false;
    QComboBox* formatList_;
    QComboBox* depthList_;
    QComboBox* compressionList_;
    QCheckBox* multiPage_;
    QPushButton* skip_;
};
