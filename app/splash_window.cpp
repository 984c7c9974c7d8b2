/*
 * Shows one splash over the main window and takes it down on a timer or the first key or button
 * press. ShowSplash loads the bitmap before it makes the window, so a failed load leaves nothing
 * behind; the timer and the application-wide event filter both end in HideSplash.
 */
#include "app/splash_window.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

#include "platform/paths.h"
#include "store/known_folders.h"

namespace {
bool splashEnabled = false;
SplashWindow* currentSplash = nullptr;
}  // namespace

void SplashWindow::EnableSplash(bool enable) {
    splashEnabled = enable;
}

SplashWindow* SplashWindow::Current() {
    return currentSplash;
}

void SplashWindow::ShowSplash(QWidget& frame) {
    if (!splashEnabled || currentSplash != nullptr) return;
    DibImage bitmap;
    if (bitmap.LoadFile(platform::JoinPath(ProgramFolder(), "Splash.bmp")) != 0) return;
    currentSplash = new SplashWindow(frame, std::move(bitmap));
    currentSplash->show();
    // Paints at once, without waiting for the event loop.
    currentSplash->repaint();
}

SplashWindow::SplashWindow(QWidget& frame, DibImage bitmap)
    : QWidget(&frame, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      bitmap_(std::move(bitmap)),
      frame_(&frame) {
    setObjectName("SplashWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(bitmap_.GetWidth(), bitmap_.GetHeight());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A 400 x 300 bitmap on a 1920 x 1080 screen at the origin goes to (959 - 199, 539 - 149)
        // = (760, 390).
        move(screen->geometry().center() - rect().center());
    }
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SplashWindow::HideSplash);
    timer_.start(kShowMs);
    qApp->installEventFilter(this);
}

SplashWindow::~SplashWindow() {
    // Closing deletes the window, and this clears the pointer Current() returns.
    if (currentSplash == this) currentSplash = nullptr;
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    bitmap_.Paint(painter, 0, 0, bitmap_.GetWidth(), bitmap_.GetHeight());
}

bool SplashWindow::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            HideSplash();
            break;
        default:
            break;
    }
    // False lets the event go on to its own receiver.
    return false;
}

void SplashWindow::HideSplash() {
    qApp->removeEventFilter(this);
    timer_.stop();
    close();
    frame_->repaint();
}
