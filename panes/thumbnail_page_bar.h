// CThumbnailPageBar: the bar under a document's thumbnail that shows its
// current page and page count ("2/5") and steps through the pages: its left
// arrow, its right arrow and its middle field (choose a page) act when a
// press is released inside the zone it began in. It tells its cell of
// presses and steps and its pane of the pointer passing over it, by private
// messages. A child of the pane's client area beside its cell, which
// creates, places and destroys it.
#pragma once

#include <QWidget>

class CThumbnailCell;
class CThumbnailPane;

class CThumbnailPageBar final : public QWidget {
public:
    CThumbnailPageBar(CThumbnailCell& owner, CThumbnailPane& pane, QWidget* parent);

    void SetPages(int pageCount, int currentPage);
    // The pages shown ("current/count").
    int PageCount() const { return pageCount_; }
    int CurrentPage() const { return currentPage_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Press(QMouseEvent* event);
    void ShowPressed(bool pressed);

    CThumbnailCell& owner_;
    CThumbnailPane& pane_;
    int pressedZone_ = 0;  // 0 none, 1 previous, 2 next, 3 choose
    bool shownPressed_ = false;
    int pageCount_ = 0;
    int currentPage_ = 0;
};
