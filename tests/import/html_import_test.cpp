// HTML pages become documents of their own, stored byte for byte: their
// thumbnail is the picture the HTML capture draws of the stored page, taken
// at 97 dpi, and a page the capture cannot draw has no image level. Alike
// for pages dropped on a folder, found by the refresh and registered where
// they lie.
#include <QPainter>

#include "app/document/refresh_progress.h"
#include "tests/import/file_import_fixture.h"

namespace {

using namespace import_testing;

// Lets the refresh run to its end: it never cancels and drops the status texts.
class QuietRefresh final : public RefreshProgress {
public:
    bool CheckCancel() override { return false; }
    void SetStatusText(const std::string&) override {}
};

// The three routes by which a page gets into a folder. Drop starts from a file in another folder;
// the other two start from a file already lying in the target.
enum class Way { Drop, Refresh, RegisterInPlace };

// A page with bytes that no text conversion would leave alone.
const std::string kPage = "<html>\r\n<body bgcolor=\"red\">ページ \xff\xfe</body>\r\n</html>";

// An 800 x 800 picture at 97 dpi makes a thumbnail of 103 x 103 pixels.
constexpr int kThumbSide = 103;

TEST_F(FileImportTest, AnHtmlPageIsKeptAsItIsWithTheCapturedPictureAsItsThumbnail) {
    struct Case {
        const char* name;
        Way way;
        const char* file;
        bool captureFails;
    };
    // Each route runs once with a working capture and once with a failing one. The extensions vary
    // in length and case, so .htm, .html and their upper-case forms must all be taken for HTML.
    const Case cases[] = {
        {"dropped", Way::Drop, "page.html", false},
        {"dropped, the capture failing", Way::Drop, "PAGE.HTM", true},
        {"found by the refresh", Way::Refresh, "Index.Htm", false},
        {"found by the refresh, the capture failing", Way::Refresh, "index.html", true},
        {"registered in place", Way::RegisterInPlace, "page.htm", false},
        {"registered in place, the capture failing", Way::RegisterInPlace, "page.HTML", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, html1 to html6, keeps rows and files of earlier rounds out
        // of the checks.
        const std::string target = dir / ("html" + std::to_string(++n));
        ::mkdir(target.c_str(), 0700);
        const std::string stored = platform::JoinPath(target, c.file);
        // These two belong to the fixture and are shared by all rounds: the list of captures has
        // to start empty, and the capture has to be told whether to fail this time.
        htmlCaptured.clear();
        htmlFails = c.captureFails;
        switch (c.way) {
            case Way::Drop: {
                const std::string source = platform::JoinPath(sources, c.file);
                WriteFile(source, kPage);
                CountingProgress progress(1 << 30);
                import.ImportFileList(document, progress, {source},
                                      platform::WithTrailingSeparator(target), std::nullopt);
                // Dropping copies the page, so the source must still be there, unchanged.
                EXPECT_EQ(ReadFile(source), kPage);
                break;
            }
            case Way::Refresh: {
                // The page is written straight to its final place, so the refresh has to register
                // it there.
                WriteFile(stored, kPage);
                QuietRefresh progress;
                EXPECT_EQ(import.RefreshFolderFromDisk(
                              document, progress, platform::WithTrailingSeparator(target), false),
                          RunOutcome::Done);
                break;
            }
            case Way::RegisterInPlace:
                WriteFile(stored, kPage);
                EXPECT_EQ(import.RegisterFilesInPlace(
                              document, platform::WithTrailingSeparator(target), {c.file}),
                          RunOutcome::Done);
                break;
        }
        EXPECT_TRUE(prompts.prompter.texts().empty()) << prompts.prompter.texts().front();
        EXPECT_EQ(ReadFile(stored), kPage) << "stored byte for byte";
        // Holds the path the capture was given and the content it found. For a dropped page this
        // shows that the file was stored before it was drawn, and that the copy was drawn rather
        // than the source.
        EXPECT_EQ(htmlCaptured, (std::vector<std::pair<std::string, std::string>>{{stored, kPage}}))
            << "the stored page drawn once";

        const std::string name = c.file;
        // Split at the last dot, with the case kept: PAGE.HTM is looked up as title PAGE and
        // extension HTM.
        const ItemInfo item =
            Item(name.substr(0, name.rfind('.')), name.substr(name.rfind('.') + 1));
        // A failed capture costs the page only its image level; it is registered all the same,
        // with the same text level.
        EXPECT_EQ(item.ImageLevel, c.captureFails ? 0 : 2);
        EXPECT_EQ(item.OLELevel, 0);
        EXPECT_EQ(item.FullTextLevel, 1);
        ThumbInfo thumb;
        std::int32_t found = 0;
        ASSERT_EQ(document.FolderDb().GetThumbInfo(item.ItemNo, thumb, found), fdb::kOk);
        // Without a picture no thumbnail row is stored, though the query itself still succeeds.
        // There is nothing to decode, so the round ends here.
        if (c.captureFails) {
            EXPECT_EQ(found, 0);
            continue;
        }
        ASSERT_NE(found, 0);
        const QImage picture =
            QImage::fromData(thumb.ThumbData.data(), static_cast<int>(thumb.ThumbData.size()))
                .convertToFormat(QImage::Format_RGB32);
        // 800 pixels at 97 dpi are about 8.25 inches; at 12.5 thumbnail pixels per inch that is
        // 103.1, so 103 on each side.
        EXPECT_EQ(picture.size(), QSize(kThumbSide, kThumbSide));
        // Samples at x = 10 and x = 93 must be red and blue, which shows that the captured picture
        // was used and that its left and right sides kept their places.
        EXPECT_EQ(QColor(picture.pixel(10, 50)), QColor(Qt::red));
        EXPECT_EQ(QColor(picture.pixel(kThumbSide - 10, 50)), QColor(Qt::blue));
    }
}

}  // namespace
