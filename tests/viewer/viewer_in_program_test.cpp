// The viewer the program binds, in the whole main window offscreen: a
// document opened from the thumbnail pane is shown in the viewer, and the
// back command returns to the browser.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <string>

#include "app/core/command_ids.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/support/qt_application.h"
#include "viewer/image_viewer_service.h"
#include "viewer/viewer_container.h"

namespace {

std::unique_ptr<ViewerService> MakeViewer(ProfileStore& profile) {
    return std::make_unique<ImageViewerService>(profile);
}

class ViewerInProgramTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    ViewerInProgramTest() : DocumentShell(MakeViewer) {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
        const std::string folder = desk + "/A";
        testing_support::MakeDocumentFolder(folder,
                                            {testing_support::ItemRow(1, "page", "png", 1)});
        testing_support::WritePng(folder + "/page.png", 1240, 1754);
    }

    CViewerContainer& Container() {
        return *static_cast<ImageViewerService&>(viewerService).Container();
    }
};

TEST_F(ViewerInProgramTest, ADocumentOpenedFromThePaneIsShownAndBackReturnsToTheBrowser) {
    profile.WriteInt("ViewerFrameMode", viewer::kFrameModeImage);
    OpenFrame(desk + "/A");
    ASSERT_NE(view, nullptr);
    CThumbnailPane& pane = view->ThumbnailPane();
    ASSERT_EQ(pane.CellCount(), 1);

    QTest::mouseDClick(pane.Cell(0), Qt::LeftButton);
    QCoreApplication::processEvents();

    ASSERT_TRUE(view->InViewerMode());
    EXPECT_EQ(view->ViewerContainer(), &Container());
    EXPECT_TRUE(Container().isVisible());
    EXPECT_EQ(Container().FrameMode(), viewer::kFrameModeImage);
    EXPECT_TRUE(Container().ImageFrame()->isVisible());
    EXPECT_FALSE(Container().TextFrame()->isVisible());
    EXPECT_EQ(Container().ImageFrame()->geometry(), Container().rect().adjusted(8, 8, -8, -8));

    router.Execute(kCmdViewerBack);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->InViewerMode());
    EXPECT_FALSE(Container().isVisible());
    EXPECT_TRUE(pane.isVisible());
}

}  // namespace
