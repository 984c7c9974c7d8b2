// CDlgTwainWait: the notice a scan keeps over the main window while the
// scanner works. It shows nothing; while it lives its owner's window is
// disabled, and every way out (Destroy or the destructor) enables it again
// when the notice disabled it.
#pragma once

#include <QPointer>
#include <QWidget>

class CDlgTwainWait {
public:
    CDlgTwainWait() = default;
    ~CDlgTwainWait() { Destroy(); }
    CDlgTwainWait(const CDlgTwainWait&) = delete;
    CDlgTwainWait& operator=(const CDlgTwainWait&) = delete;

    // Disables the top-level window of `owner` when it is enabled; false
    // when there is no owner.
    bool Create(QWidget* owner);
    // Enables the window again when the notice disabled it.
    void Destroy();

private:
    QPointer<QWidget> disabled_;
};
