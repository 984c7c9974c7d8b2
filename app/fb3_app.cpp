#include "app/fb3_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QSessionManager>
#include <cstdlib>
#include <ctime>

#include "app/about_dlg.h"
#include "app/core/app_folders.h"
#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/core/settings_file.h"
#include "app/core/upgrade_counter.h"
#include "app/core/work_folders.h"
#include "app/instance_lock.h"
#include "app/request_server.h"
#include "app/splash_window.h"
#include "app/upgrade_guide_dlg.h"
#include "platform/prompter.h"
#include "platform/qt_prompter.h"
#include "store/folder_db_key.h"
#include "store/known_folders.h"

namespace {

constexpr int kExitFailure = 1;

// Qt's translations into Japanese, from Qt's own folder; the program speaks
// Japanese whatever the user's locale.
void UseJapaneseQtTexts(QTranslator& translator) {
    if (translator.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

// Every date and time of the program is in Japan time, whatever the
// machine's zone.
void UseJapanTime() {
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
}

// Each file of the command line refused for its name, one message each.
void TellRefusedFiles(const CommandLineRequest& command) {
    for (const std::string& path : command.refusedFiles)
        platform::Warn(UnusableFileNameMessage(path));
}

// Moves into one rescue folder what the work folders still hold when the
// program starts (a crash or a kill left it there), except the import folder
// of an import description's start, which holds the description it runs;
// answers where the files went.
std::vector<std::string> RescueLeftOverWork(RequestKind kind) {
    if (kind == RequestKind::ImportDescription)
        return RescueWorkFolders({kScanTempWorkFolder, kScanOutWorkFolder, kOcrInWorkFolder});
    return RescueWorkFolders(
        {kImportWorkFolder, kScanTempWorkFolder, kScanOutWorkFolder, kOcrInWorkFolder});
}

// Tells the user, once, where the files of the work folders went.
void TellRescuedWork(const std::vector<std::string>& folders) {
    if (folders.empty()) return;
    std::string text = "作業フォルダに残っていたファイルを次のフォルダに移しました。";
    for (const std::string& folder : folders)
        text += "\n" + folder;
    platform::Warn(text, {}, platform::Raise::MainWindow);
}

}  // namespace

CFB3App::CFB3App(const ShellServices& services, ProfileStore& profile,
                 platform::QtPrompter* prompter)
    : services_(services), profile_(profile), prompter_(prompter) {
    UseJapaneseQtTexts(qtTexts_);
    router_.AddTarget(this, CommandRouter::Route::Application);
}

CFB3App::~CFB3App() {
    server_.reset();
    frame_.reset();
    router_.RemoveTarget(this);
    FolderDbKeyDerivation().Join();
}

std::optional<int> CFB3App::InitInstance(const std::vector<std::string>& arguments,
                                         const std::string& workingFolder,
                                         const std::string& executablePath) {
    if (IsWindowlessStart(arguments)) return 0;
    if (!InitAppFolders(executablePath)) {
        platform::Warn("データフォルダを作成できませんでした。\nプログラムを終了します。");
        return kExitFailure;
    }
    const InstanceLock::State state = AcquireInstanceLock();
    if (state == InstanceLock::State::Failed) {
        platform::Warn("起動中のプログラムを確認できませんでした。\nプログラムを終了します。");
        return kExitFailure;
    }
    const CommandLineRequest command =
        ClassifyCommandLine(arguments, workingFolder, WorkFolder(kImportWorkFolder));
    if (state == InstanceLock::State::Running) return HandOverToRunningInstance(command);
    // The folder databases' key is derived, and Qt's font list and image
    // plugins are made ready, while the window is built; the first open waits for
    // the key if it comes that early.
    FolderDbKeyDerivation().Start();
    warmUp_ = std::make_unique<StartupWarmUp>(WarmUpImageReadersAndFonts);
    UseJapanTime();
    const std::vector<std::string> rescued = RescueLeftOverWork(command.request.kind);
    if (!ShowMainFrame()) return kExitFailure;
    ClearTempDir();
    TellRescuedWork(rescued);
    FillInstallationKeys(SettingsFilePath(), ProgramFolder());
    ListenForRequests();
    TakeOwnRequest(command);
    profile_.Sync();
    return std::nullopt;
}

InstanceLock::State CFB3App::AcquireInstanceLock() {
    const auto folder = InstanceFolder();
    if (!folder) return InstanceLock::State::Failed;
    lock_ = std::make_unique<InstanceLock>(*folder);
    return lock_->TryAcquire();
}

bool CFB3App::ShowMainFrame() {
    SplashWindow::EnableSplash(true);
    frame_ = std::make_unique<CMainFrame>(router_, profile_, services_);
    if (!frame_->IsCreated()) {
        frame_.reset();
        return false;
    }
    if (prompter_ != nullptr) prompter_->setMainWindow(frame_.get());
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, frame_.get(),
                     [frame = frame_.get()](QSessionManager& session) {
                         if (!frame->OnQueryEndSession()) session.cancel();
                     });
    frame_->show();
    return true;
}

void CFB3App::ListenForRequests() {
    server_ = std::make_unique<RequestServer>(
        [this](const HandOverRequest& request) { return AcceptHandOver(request); });
    server_->Listen(lock_->SocketPath());
}

void CFB3App::TakeOwnRequest(const CommandLineRequest& command) {
    if (!command.error.empty()) platform::Warn(command.error);
    TellRefusedFiles(command);
    frame_->QueueRequest(command.request);
    const bool plainStart = command.request.kind == RequestKind::None && command.error.empty() &&
                            command.refusedFiles.empty();
    if (plainStart && CountStartForUpgradeGuide(profile_)) RunUpgradeGuide();
}

int CFB3App::HandOverToRunningInstance(const CommandLineRequest& command) {
    if (!command.error.empty()) {
        platform::Warn(command.error);
        return kExitFailure;
    }
    TellRefusedFiles(command);
    if (command.request.kind == RequestKind::None && !command.refusedFiles.empty())
        return kExitFailure;
    const HandOverResult result =
        SendHandOver(lock_->SocketPath(), command.request, handOverTiming_);
    if (result == HandOverResult::Queued || command.request.kind == RequestKind::None) return 0;
    if (result == HandOverResult::NoAnswerYet) {
        // Delivered: the running instance carries it out once it responds,
        // so this is no failure, and doing it again would do it twice.
        platform::Warn(HandOverNoAnswerMessage(command.request.kind));
        return 0;
    }
    platform::Warn(HandOverFailureMessage(command.request.kind));
    return kExitFailure;
}

bool CFB3App::AcceptHandOver(const HandOverRequest& request) {
    frame_->BringToFront();
    frame_->QueueRequest(request);
    return true;
}

void CFB3App::RunUpgradeGuide() {
    CUpgradeGuideDlg guide(profile_, frame_.get());
    guide.exec();
}

void CFB3App::OnAppAbout(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) return RunUpgradeGuide();
    CAboutDlg about(frame_.get());
    about.exec();
}

bool CFB3App::HasCommand(int id) const {
    return id == kCmdAppAbout || id == kCmdFilePrintSetup;
}

void CFB3App::OnCommand(int id) {
    if (id == kCmdAppAbout) return OnAppAbout(QGuiApplication::queryKeyboardModifiers());
    QPrintDialog dialog(&frame_->Printer(), frame_.get());
    dialog.setWindowTitle(QString::fromUtf8("プリンタの設定"));
    dialog.exec();
}
