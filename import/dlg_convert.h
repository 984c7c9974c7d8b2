// CDlgConvert: asks for the file format, colour depth and compression a
// page image is converted to. The caller sets the choice to preselect, runs
// the dialog and, after OK, reads the chosen values (the format number, the
// bits per pixel with 0 for grey, the JPEG quality factor; -1 where a list
// offered nothing). A right double-click with both buttons, Shift and Ctrl
// held swaps in the long list of formats.
#pragma once

#include <QDialog>
#include <vector>

#include "import/convert_choices.h"

class QComboBox;

class CDlgConvert final : public QDialog {
public:
    explicit CDlgConvert(QWidget* parent = nullptr);

    // The values to preselect (-1: the list's own selection).
    void SetChoice(int format, int depth, int compression);
    int Format() const { return format_; }
    int Depth() const { return depth_; }
    int Compression() const { return compression_; }

    // Fills the lists for the preselected values and runs the dialog:
    // QDialog::Accepted or Rejected.
    int DoModal();
    // Fills the lists as the dialog does when it opens.
    void InitDialog();

    QComboBox& FormatList() const { return *formatList_; }
    QComboBox& DepthList() const { return *depthList_; }
    QComboBox& CompressionList() const { return *compressionList_; }

    // OK: the chosen rows' values are kept.
    void accept() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FillFormats(const std::vector<convert_choices::Row>& formats);
    // The depth and compression lists for the selected format.
    void FillListsForFormat();

    QComboBox* formatList_;
    QComboBox* depthList_;
    QComboBox* compressionList_;
    int format_ = 0;
    int depth_ = 0;
    int compression_ = 0;
};
