// The application object: the start-up sequence (single instance, folders,
// time zone, command line, main window, work folders, settings file, the
// requests of this and later instances, the upgrade guide) and the
// application's own commands (About, printer set-up). Made once by main(),
// which runs the event loop when InitInstance asks it to.
#pragma once

#include <QTranslator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_router.h"
#include "app/core/command_line.h"
#include "app/instance_lock.h"
#include "app/main_frame.h"
#include "app/request_client.h"
#include "app/shell_services.h"
#include "app/startup_warm_up.h"

class ProfileStore;
class RequestServer;

namespace platform {
class QtPrompter;
}

class CFB3App final : public CommandTarget {
public:
    // `prompter`, when given, is the program's message-box prompter, which
    // then parents its boxes on the main window.
    CFB3App(const ShellServices& services, ProfileStore& profile,
            platform::QtPrompter* prompter = nullptr);
    ~CFB3App() override;
    CFB3App(const CFB3App&) = delete;
    CFB3App& operator=(const CFB3App&) = delete;

    // Runs the start-up for the program's arguments (without its name).
    // Nothing when the main window is up and the event loop is to run;
    // otherwise the exit code of a process that ends now (a second instance
    // that handed its request over, "/Embedding", a failed start).
    std::optional<int> InitInstance(const std::vector<std::string>& arguments,
                                    const std::string& workingFolder,
                                    const std::string& executablePath);

    CMainFrame* MainFrame() const { return frame_.get(); }
    CommandRouter& Router() { return router_; }

    // The About command: the upgrade guide while Ctrl is held, else About.
    void OnAppAbout(Qt::KeyboardModifiers modifiers);

    void SetHandOverTiming(HandOverTiming timing) { handOverTiming_ = timing; }

    bool HasCommand(int id) const override;
    void OnCommand(int id) override;

private:
    InstanceLock::State AcquireInstanceLock();
    // False when the main window could not be built (the user was told).
    bool ShowMainFrame();
    void ListenForRequests();
    // Queues this instance's own request, empties the work folders and, at
    // every tenth plain start, shows the upgrade guide.
    void TakeOwnRequest(const CommandLineRequest& command);
    int HandOverToRunningInstance(const CommandLineRequest& command);
    bool AcceptHandOver(const HandOverRequest& request);
    void RunUpgradeGuide();

    // Qt's own texts (standard buttons, the folder browser, the print
    // dialog) in Japanese, as the rest of the program speaks.
    QTranslator qtTexts_;
    ShellServices services_;
    ProfileStore& profile_;
    platform::QtPrompter* prompter_;
    HandOverTiming handOverTiming_;
    CommandRouter router_;
    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<StartupWarmUp> warmUp_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<RequestServer> server_;
};
