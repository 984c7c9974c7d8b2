// The viewer's frame of a page's registration data (issue date, creator,
// keyword, comment). Its line height, the height of one of its fields, also
// bounds the container's horizontal bar. Owned by the viewer container.
#pragma once

#include <QFrame>

class CViewerInfoFrame final : public QFrame {
public:
    explicit CViewerInfoFrame(QWidget* parent = nullptr);

    // The text height of the label "作成者" in the frame's font, plus 4.
    int LineHeight() const;
    // Gives the focus back to the field of the frame that had it last.
    void RestoreFocus();
};
