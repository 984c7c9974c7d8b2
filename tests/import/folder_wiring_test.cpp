// The naming rules and the thumbnail store over a real folder database, as
// the document binds them.
#include <gtest/gtest.h>

#include <QImage>

#include "import/import_names.h"
#include "import/thumbnail.h"
#include "import/title_lookup.h"
#include "platform/imaging/imaging_control.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using store_testing::FolderDbTest;

class ImportOnAFolderTest : public FolderDbTest {};

TEST_F(ImportOnAFolderTest, UniqueNamesAskTheFolderDatabase) {
    // The folder holds a stack titled 報告 with items 1 and 2, and a single item titled scan.
    Seed(store_testing::Join({store_testing::StackStatements(1, "報告", 1, {1, 2}),
                              {store_testing::SingleItemStatement(3, "scan")}}));
    FolderTitleLookup lookup(db);
    // The stack's title is taken, so その2 goes in before the extension. In the next line scan.tif
    // passes unchanged, since only a single item bears that title.
    EXPECT_EQ(MakeUniqueTitle(lookup, "報告.tif"), "報告その2.tif");
    EXPECT_EQ(MakeUniqueTitle(lookup, "scan.tif"), "scan.tif");
    int counter = 1;
    // Here the item's title does count, and case is ignored: SCAN meets scan. The counter goes in
    // as 1 and comes back as 2, the number used in the name.
    EXPECT_EQ(MakeUniqueItemName(&lookup, counter, folder, "SCAN", "", "JPG"), "SCANその2");
    EXPECT_EQ(counter, 2);
}

TEST_F(ImportOnAFolderTest, AThumbnailIsStoredAsTheItemsRow) {
    Seed({store_testing::SingleItemStatement(1, "page")});
    // At 200 dpi the expected size is a sixteenth of the page: 1654 / 16 = 103.4 and 2339 / 16 =
    // 146.2, giving 103 x 146.
    QImage page(1654, 2339, QImage::Format_RGB32);
    page.fill(Qt::white);
    imaging::ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{page, 24, 200, 200}));
    ItemInfo item;
    item.ItemNo = 1;
    ASSERT_TRUE(CreateThumbnail({}, control, item,
                                [this](const ThumbInfo& thumb) { return db.SetThumbInfo(thumb); }));
    ThumbInfo stored;
    // The return value tells whether the query worked; found tells whether there was a row. Both
    // have to be checked.
    std::int32_t found = 0;
    ASSERT_EQ(db.GetThumbInfo(1, stored, found), 0);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(stored.ThumbSizeX, 103);
    EXPECT_EQ(stored.ThumbSizeY, 146);
    const QImage picture =
        QImage::fromData(stored.ThumbData.data(), static_cast<int>(stored.ThumbData.size()), "PNG");
    EXPECT_EQ(picture.size(), QSize(103, 146));
}

}  // namespace
