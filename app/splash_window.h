// The splash window: "Splash.bmp" from the program folder, shown over the
// main window once its first screen is painted and kept above it (a window
// manager would put the main window on top). It closes after 750 ms, or at the
// first key or mouse-button press anywhere in the program, which still
// reaches the window it was meant for. At most one exists; it deletes
// itself when closed.
#pragma once

#include <QTimer>
#include <QWidget>

#include "import/dib_image.h"

class SplashWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShowMs = 750;

    // Whether ShowSplash shows anything at all.
    static void EnableSplash(bool enable);

    // Shows the splash over `frame` unless it is disabled, already shown, or
    // the bitmap cannot be loaded.
    static void ShowSplash(QWidget& frame);

    // The splash being shown, or null.
    static SplashWindow* Current();

    ~SplashWindow() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SplashWindow(QWidget& frame, DibImage bitmap);
    void HideSplash();

    DibImage bitmap_;
    QWidget* frame_;
    QTimer timer_;
};
