// A short note shown over the scanner dialog's preview in a small frameless
// window for three seconds: up to five lines, sized to its text. The
// scanner dialog owns it (as its child window) and hides it on mouse clicks
// and when it moves.
#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

namespace scanfront {

// The background of the window, RGB(253, 254, 211).
inline constexpr QRgb kPopupBackground = 0xFFFDFED3;
inline constexpr int kPopupMilliseconds = 3000;

class CMessagePopupWnd final : public QWidget {
public:
    explicit CMessagePopupWnd(QWidget* owner);

    // Shows `text` with the window's top-left corner at the screen point
    // (x, y), at least as large as `minimum`, and (re)starts its three
    // seconds. 1 when the window existed, 0 when it was made first.
    int ShowMessage(int x, int y, const QRect& minimum, const QString& text);

    const std::vector<std::string>& lines() const { return lines_; }
    bool isShown() const { return shown_; }
    // Milliseconds until the window hides itself; -1 when it will not.
    int remainingTime() const { return timer_.isActive() ? timer_.remainingTime() : -1; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Place(int x, int y, const QRect& minimum);
    void OnTimeout();

    std::vector<std::string> lines_;
    QTimer timer_;
    bool created_ = false;
    bool shown_ = false;
};

}  // namespace scanfront
