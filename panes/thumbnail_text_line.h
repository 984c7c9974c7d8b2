// CThumbnailTextLine: one caption line of a thumbnail cell, the document's
// title (mode 1, bold) or the title of the page or item shown (mode 2,
// underlined when the page has an attached text). It shows its text in the
// rectangle its cell gives it (at most 210 pixels of text, the rest cut with
// an ellipsis) and reports presses to its cell. A child of the pane's client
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

    CThumbnailTextLine(CThumbnailCell& owner, CThumbnailPane& pane, int mode, QWidget* parent);

    // Sets the text and its style (kNormal or kUnderlined; a document's
    // title is bold); a change repaints the line.
    void SetText(const std::string& text, int style);
    const std::string& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QFont& Font() const;

    CThumbnailCell& owner_;
    CThumbnailPane& pane_;
    const int mode_;
    std::string text_;
    int style_ = kNormal;
};
