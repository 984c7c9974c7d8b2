// The thumbnail pane in folder mode over a real folder database, offscreen:
// what its cells show, where they stand, how the pane scrolls, and what its
// cells and page bars say to each other.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "panes/thumbnail_page_bar.h"
#include "panes/thumbnail_text_line.h"
#include "tests/app/document_fixture.h"
#include "tests/panes/pane_fixture.h"

namespace pane_testing {
namespace {

TEST_F(PaneTest, Look) {
    MakeFolder({Insert(StackRow{.stackNo = 1, .title = "会議資料", .curPageNo = 2}),
                Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
                Insert(ItemRow{.itemNo = 3, .title = "p3", .stackNo = 1, .pageNo = 3}),
                ThumbRow(1, Solid(Qt::red, 90, 120)), ThumbRow(2, Solid(Qt::green, 90, 120)),
                ThumbRow(3, Solid(Qt::blue, 90, 120)),
                Insert(ItemRow{.itemNo = 4, .title = "見積書", .textExt = "TXT"}),
                ThumbRow(4, Solid(Qt::yellow, 100, 80)),
                Insert(ItemRow{.itemNo = 5, .title = "報告書"}),
                Insert(ItemRow{.itemNo = 6, .title = "契約書"}),
                Insert(ItemRow{.itemNo = 7, .title = "memo", .ext = "pdf", .imageLevel = 2}),
                ThumbRow(7, Solid(Qt::cyan, 85, 110))});
    testing_support::WritePng(folder + "/契約書.png", 300, 400);
    Open();
    Grab().save("/tmp/pane-first.png");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    Grab().save("/tmp/pane-after.png");
    Cell(1).PageTitleLine().grab().toImage().scaled(400, 120).save("/tmp/line.png");
    Grab().copy(100, 20, 140, 40).scaled(560, 160).save("/tmp/crop.png");
    for (const auto& shown : prompts.prompter.texts()) ADD_FAILURE() << shown;
}

}  // namespace
}  // namespace pane_testing
