// The program's document template over the shell's fakes (viewer, scanner,
// search, requests), with a profile in a folder of the test's own, the
// prompts recorded and the command router: what the tests make a main
// frame and its view of.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>
#include <string>

#include "app/command_router.h"
#include "app/core/profile_store.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "tests/app/shell_fakes.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace testing_support {

// The main window made over `shell` on the screen, its start-up restore
// done.
inline std::unique_ptr<CMainFrame> ShowMainFrame(CommandRouter& router, ProfileStore& profile,
                                                 const ShellServices& shell) {
    auto frame = std::make_unique<CMainFrame>(router, profile, shell);
    frame->resize(1000, 700);
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QCoreApplication::processEvents();
    return frame;
}

// The folder `name` right below the tree's desktop; null when none.
inline QTreeWidgetItem* TreeFolder(CFolderTree& tree, const QString& name) {
    QTreeWidgetItem* root = tree.RootItem();
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == name) return root->child(i);
    return nullptr;
}

struct DocumentShell {
    // Makes the viewer the shell binds, over the shell's profile.
    using ViewerMaker = std::function<std::unique_ptr<ViewerService>(ProfileStore&)>;

    // The shell over the fake viewer, or over the viewer `makeViewer` makes;
    // over the fake search, or over `search`.
    explicit DocumentShell(const ViewerMaker& makeViewer = nullptr, SearchService* search = nullptr)
        : ownViewer(makeViewer ? makeViewer(profile) : nullptr),
          searchService(search ? *search : static_cast<SearchService&>(fakes.search)) {}
    ~DocumentShell() { frame.reset(); }

    // Shows the main window on the desktop, its start-up showing
    // `lastFolder` (none: the desktop's own choice), and takes its view.
    void OpenFrame(const std::string& lastFolder) {
        if (!lastFolder.empty()) profile.WriteString("CurrentFolderPath", lastFolder);
        profile.WriteString("DesktopHistory0", desk + "/");
        frame = ShowMainFrame(router, profile, shell);
        view = documents.View();
    }

    TempDir dir;
    const std::string desk = dir / "desk";
    RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    FakeShell fakes;
    std::unique_ptr<ViewerService> ownViewer;
    ViewerService& viewerService =
        ownViewer ? *ownViewer : static_cast<ViewerService&>(fakes.viewer);
    SearchService& searchService;
    DocumentTemplate documents{profile, viewerService, fakes.import};
    ShellServices shell{documents,     viewerService,  fakes.scanner,
                        searchService, fakes.requests, fakes.scanning};
    CommandRouter router;
    std::unique_ptr<CMainFrame> frame;
    CFB3View* view = nullptr;
};

}  // namespace testing_support
