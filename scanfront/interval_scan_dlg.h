// The countdown shown between the pages of an interval scan: the pages
// still to scan and the seconds left, counted down once a second, and a
// button that stops the interval scan.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace scanfront {

// The results of a countdown.
inline constexpr int kCountdownNotShown = 0;
inline constexpr int kCountdownEnded = 1;
inline constexpr int kCountdownCancelled = 2;

class CIntervalScanDlg final : public QDialog {
public:
    CIntervalScanDlg(int pages, int seconds, QWidget* parent);

    // kCountdownNotShown without showing when `pages` or `seconds` is 0;
    // else the dialog is run modally: kCountdownEnded when the seconds ran
    // out, kCountdownCancelled when the interval scan was stopped.
    static int Run(int pages, int seconds, QWidget* parent);

    int secondsLeft() const { return seconds_; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTick();

    QLabel* pagesText_;
    QLabel* secondsText_;
    QTimer timer_;
    int seconds_;
};

}  // namespace scanfront
