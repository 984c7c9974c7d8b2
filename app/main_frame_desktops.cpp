// CMainFrame: the desktops of the desktop bar and the start-up restore.
#include <QCoreApplication>
#include <algorithm>

#include "app/core/desktop_list.h"
#include "app/core/profile_store.h"
#include "app/core/samples_folder.h"
#include "app/dlg_desktop.h"
#include "app/frame_document.h"
#include "app/main_frame.h"
#include "app/splash_window.h"
#include "platform/private_messages.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"

void CMainFrame::OnStartupRestore() {
    Requests.RequestsBusy = true;
    RestoringStartup = true;
    LoadDesktops();
    const std::string desktop = UsableDesktop();
    const std::string last = profile_.GetString("CurrentFolderPath", "");
    ShowDesktop(desktop);
    FrameDocument& document = services_.document;
    if (Settings.KankyoShowExpand == 0 || last.empty() || !document.SelectFolderInTree(last)) {
        document.SelectFolderInTree(desktop);
    }
    // Requests that arrived during start-up (this instance's own command
    // line among them) are only queued here, to run after the restore.
    // Events posted after this message wait behind it, and a
    // nested processEvents() does not deliver them: they are sent first.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    RestoringStartup = false;
    // The splash comes over the first screen, once that is painted, so that
    // loading and painting it does not delay the screen.
    QMetaObject::invokeMethod(
        this, [this] { SplashWindow::ShowSplash(*this); }, Qt::QueuedConnection);
    DrainPendingRequests();
}

void CMainFrame::LoadDesktops() {
    DesktopHistory history = LoadDesktopHistory(profile_);
    if (history.lines.empty()) {
        const std::string samples = PrepareSamplesFolder();
        profile_.WriteString("DesktopHistory0", samples);
        history = {{samples}, 0};
    }
    SetDesktopLines(history.lines, history.selected);
}

// Before the start-up restore has filled the bar there is nothing to save,
// and the stored list stays as it is.
void CMainFrame::SaveDesktops() {
    if (desktopCombo_->count() == 0) return;
    SaveDesktopHistory(profile_, DesktopLines(), desktopCombo_->currentIndex());
}

void CMainFrame::OnDesktopSelChange() {
    if (RestoringStartup) return;
    const WaitCursor wait;
    LastSearchFolder.clear();
    const std::string desktop = UsableDesktop();
    ShowDesktop(desktop);
    services_.document.SelectFolderInTree(desktop);
}

void CMainFrame::OnEditDesktops() {
    Requests.RequestsBusy = true;
    CDlgDesktop dialog(DesktopLines(), this);
    if (dialog.exec() == QDialog::Accepted) {
        const std::string remembered = desktopCombo_->currentText().toStdString();
        const std::vector<std::string> lines = dialog.Desktops();
        const auto kept = std::find(lines.begin(), lines.end(), remembered);
        SetDesktopLines(lines, kept == lines.end() ? 0 : static_cast<int>(kept - lines.begin()));
        if (kept == lines.end()) platform::PostPrivateMessage(this, WM_APPLY_DESKTOP);
    }
    DrainPendingRequests();
}

void CMainFrame::OnExchangeMedia() {
    Requests.RequestsBusy = true;
    services_.document.CloseCurrentFolder();
    platform::Warn("メディアの交換ができます。\n交換後、「ＯＫ」をクリックして下さい。",
                   "メディアの交換");
    const std::string desktop = desktopCombo_->currentText().toStdString();
    services_.document.SetDesktop(desktop);
    services_.document.SelectFolderInTree(desktop);
    DrainPendingRequests();
}

void CMainFrame::OnFolderRenamedOrMoved(const QString& oldPath, const QString& newPath) {
    std::vector<std::string> lines = DesktopLines();
    if (RebaseDesktops(lines, oldPath.toStdString(), newPath.toStdString())) {
        SetDesktopLines(lines, desktopCombo_->currentIndex());
    }
}

std::vector<std::string> CMainFrame::DesktopLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < desktopCombo_->count(); ++i)
        lines.push_back(desktopCombo_->itemText(i).toStdString());
    return lines;
}

void CMainFrame::SetDesktopLines(const std::vector<std::string>& lines, int selected) {
    const QSignalBlocker quiet(desktopCombo_);
    desktopCombo_->clear();
    for (const std::string& line : lines)
        desktopCombo_->addItem(QString::fromStdString(line));
    desktopCombo_->setCurrentIndex(selected);
}

std::string CMainFrame::UsableDesktop() {
    const std::string desktop = desktopCombo_->currentText().toStdString();
    if (IsUsableDesktop(desktop)) return desktop;
    platform::Warn("パスを発見できませんでした。\nデスクトップをデフォルトに変更します。",
                   "デスクトップの変更");
    const std::string samples = PrepareSamplesFolder();
    std::vector<std::string> lines = DesktopLines();
    auto line = std::find(lines.begin(), lines.end(), samples);
    if (line == lines.end()) line = lines.insert(lines.end(), samples);
    SetDesktopLines(lines, static_cast<int>(line - lines.begin()));
    return samples;
}

void CMainFrame::ShowDesktop(const std::string& desktop) {
    services_.document.SetDesktop(desktop);
    RemovableMedia = RemovableMediaFlag(desktop, RemovableMedia);
}
