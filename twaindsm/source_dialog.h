// The source's own small dialog, shown while the application enables the
// source with its user interface: the settings in force, "Scan" for the next
// page and "Close" to ask for the source to be closed. Both buttons wait
// while a page is under way.
#pragma once

#include <QDialog>

#include <functional>

class QPushButton;

namespace twaindsm {

class SourceDialog final : public QDialog {
public:
    // A window of its own, kept above `owner` (which may be null): a child
    // would be disabled with the application's window while it waits.
    SourceDialog(const QString& title, const QString& summary, QWidget* owner);

    void OnScan(std::function<void()> action);
    void OnClose(std::function<void()> action);
    void SetReady(bool ready);

    QPushButton* scanButton() const { return scan_; }
    QPushButton* closeButton() const { return close_; }

protected:
    // Escape and the window's close box ask as "Close" does; the dialog goes
    // when the application disables the source.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* scan_;
    QPushButton* close_;
};

}  // namespace twaindsm
