// The thumbnail pane in folder mode as the main view has it, offscreen: a
// real document over a real folder database with documents made by the
// test, the pane shown as a window of its own (the imaging control, the
// thumbnail maker and the notice are fakes), and the rows and pictures the
// tests make their folders of.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/profile_store.h"
#include "app/document/fb3_doc.h"
#include "app/folder_thumbnail_records.h"
#include "app/thumbnail_pane_port.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "tests/app/document_fakes.h"
#include "tests/panes/fake_pane_host.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace pane_testing {

// One ItemMST row.
struct ItemRow {
    int itemNo = 0;
    std::string title;
    std::string ext = "png";
    int imageLevel = 1;
    int officialDate = 20240301;
    int lastModifiedDate = 20240301;
    std::string textExt;
    int stackNo = 0;  // 0: a single item
    int pageNo = 0;
    QPoint position;
};
std::string Insert(const ItemRow& row);

// One StackMST row.
struct StackRow {
    int stackNo = 0;
    std::string title;
    int curPageNo = 1;
    int officialDate = 20240301;
    QPoint position;
};
std::string Insert(const StackRow& row);

// A picture as the 8-bit PNG bytes thumbnails are stored in.
std::vector<std::uint8_t> PngBytes(const QImage& picture);

// A thumbnail row holding `picture` as an 8-bit PNG, made at `made` (an OLE
// date; 45000.5 lies in 2023).
std::string ThumbRow(int itemNo, const QImage& picture, double made = 45000.5);

// A picture of one colour.
QImage Solid(const QColor& colour, int width, int height);

// A stack "綴じ" of three pages p1 to p3 with red, green and blue
// thumbnails, showing its second page.
std::vector<std::string> ThreeColourStack();

class PaneTest : public ::testing::Test {
protected:
    PaneTest();
    ~PaneTest() override;

    // The folder holding the template with the statements run on it.
    void MakeFolder(const std::vector<std::string>& statements);
    // Shows the pane at `size` over `shown` (the document's records when
    // none) and fills it from the folder.
    void Open(QSize size = QSize(640, 480), ThumbnailRecords* shown = nullptr);
    void Fill(bool resetScroll = true);

    CThumbnailCell& Cell(int index);
    // The pane as painted now, and the colour of one of its pixels.
    QImage Grab();
    // The middle of cell `index`'s picture window, in the pane.
    QPoint PictureCentre(int index);
    // The cell's part rectangle in the pane.
    QRect InPane(const QWidget& part);

    testing_support::TempDir dir;
    const std::string folder = dir / "docs";
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeImport import;
    testing_support::FakeWindows windows;
    CFB3Doc document{profile, import};
    FolderThumbnailRecords records{document};
    FakePaneHost host;
    std::unique_ptr<CThumbnailPane> pane;
    std::unique_ptr<ThumbnailPanePort> port;
};

}  // namespace pane_testing
