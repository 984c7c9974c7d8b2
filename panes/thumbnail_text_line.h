// CThumbnailTextLine: one caption line of a thumbnail cell, the document's
// title (mode 1, bold) or the title of the page or item shown (mode 2,
// underlined when the page has an attached text). It sizes itself to its
// text (at most 210 pixels of it, the rest cut with an ellipsis) around its
// centre and reports presses to its cell. A child of the pane's client
// area beside its cell, which creates, places and destroys it.
#pragma once

#include <QWidget>
#include <string>

class CThumbnailCell;
class CThumbnailPane;

class CThumbnailTextLine final : public QWidget {
public:
    static constexpr int kDocumentTitle = 1;
    static constexpr int kPageTitle = 2;
    static constexpr int kNormal = 1;
    static constexpr int kUnderlined = 2;

    CThumbnailTextLine(CThumbnailCell& owner, CThumbnailPane& pane, QWidget* parent);

    void SetMode(int mode, int style);
    // Sets the text and fits the line to it, keeping its centre; an
    // unchanged non-empty text is left alone unless `force`. False when
    // nothing was done.
    bool SetText(const std::string& text, bool force);
    const std::string& Text() const { return text_; }

    // The middle of the line's top edge in the pane's client coordinates.
    QPoint GetTopCenter() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QFont& Font() const;

    CThumbnailCell& owner_;
    CThumbnailPane& pane_;
    std::string text_;
    int mode_ = 0;
    int style_ = kNormal;
};
