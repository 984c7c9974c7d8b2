// The viewer the program binds, in the whole main window offscreen: a
// document opened from the thumbnail pane shows its current page in the
// image frame, and the back command returns to the browser.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <string>

#include "app/core/command_ids.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/qt_application.h"
#include "viewer/viewer_container.h"
#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_mode.h"
#include "viewer/viewer_text_frame.h"

namespace {

// The factory DocumentShell is given in the constructor below; it returns the base type, so
// Container() has to cast back to CViewerMode.
std::unique_ptr<ViewerService> MakeViewer(ProfileStore& profile) {
    return std::make_unique<CViewerMode>(profile);
}

class ViewerInProgramTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    ViewerInProgramTest() : DocumentShell(MakeViewer) {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
        using pane_testing::Insert;
        using pane_testing::ItemRow;
        using pane_testing::StackRow;
        // The stack's current page is 2, not 1, so the test can tell "shows the current page" from
        // "shows the first page".
        testing_support::MakeDocumentFolder(
            folder, {Insert(StackRow{.stackNo = 1, .title = "束", .curPageNo = 2}),
                     Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                     Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2})});
        testing_support::WritePng(folder + "/p1.png", 620, 877);
        // At 1240 pixels this page is wide enough that fitting it to the frame gives a zoom below
        // 1000 per mille, which the test checks.
        testing_support::WritePng(folder + "/p2.png", 1240, 1754);
    }

    // desk belongs to the shell base, built first, and member initialisers run before the
    // constructor body, so the body can already use folder.
    const std::string folder = desk + "/A";

    // The static_cast is valid because this fixture passes MakeViewer, which makes a CViewerMode.
    CViewerContainer& Container() { return *static_cast<CViewerMode&>(viewerService).Container(); }
};

TEST_F(ViewerInProgramTest, ADocumentOpenedFromThePaneIsShownAndBackReturnsToTheBrowser) {
    // Written before the document is opened, so that the viewer comes up in the image mode instead
    // of the one it takes without a stored value.
    profile.WriteInt("ViewerFrameMode", viewer::kFrameModeImage);
    OpenFrame(folder);
    ASSERT_NE(view, nullptr);
    CThumbnailPane& pane = view->ThumbnailPane();
    ASSERT_EQ(pane.CellCount(), 1);

    QTest::mouseDClick(pane.Cell(0), Qt::LeftButton);
    // Lets queued events run, so the visibility and geometry checks see the settled window.
    QCoreApplication::processEvents();

    ASSERT_TRUE(view->InViewerMode());
    EXPECT_EQ(view->ViewerContainer(), &Container());
    EXPECT_TRUE(Container().isVisible());
    EXPECT_EQ(Container().FrameMode(), viewer::kFrameModeImage);
    EXPECT_TRUE(Container().ImageFrame()->isVisible());
    EXPECT_FALSE(Container().TextFrame()->isVisible());
    // The frame fills the container less 8 pixels on each side: a container of 800 by 600 gives a
    // frame at (8, 8) of 784 by 584.
    EXPECT_EQ(Container().ImageFrame()->geometry(), Container().rect().adjusted(8, 8, -8, -8));
    CViewerImageFrame& image = *Container().ImageFrame();
    EXPECT_EQ(image.ImagePath(), folder + "/p2.png") << "the stack's current page";
    EXPECT_EQ(image.Access(), PageAccess::kEditable);
    ASSERT_NE(image.DisplayingControl(), nullptr);
    EXPECT_TRUE(image.DisplayingControl()->GetControlWindow()->isVisible());
    EXPECT_LT(image.ZoomPerMille(), 1000) << "fitted to the frame's width";
    EXPECT_TRUE(prompts.prompter.texts().empty());

    router.Execute(kCmdViewerBack);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->InViewerMode());
    EXPECT_FALSE(Container().isVisible());
    EXPECT_TRUE(pane.isVisible());
    // The container is hidden on leaving, not destroyed, so this reference is still good and shows
    // that the path was cleared.
    EXPECT_TRUE(image.ImagePath().empty()) << "the page released";
}

}  // namespace
