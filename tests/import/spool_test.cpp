/*
 * Runs spool files through the converter and checks the page count or error code it returns and
 * the pages it leaves. SpoolSample writes the input, and most tests convert it on disk and read
 * the TIFF back through libtiff, so the result is judged by an independent reader. Tests with
 * oversized or contradictory input use a source in memory and a sink that counts rows, and also
 * check the diagnostic text. Expected sizes follow from units per inch divided by dpi, with
 * fractions dropped.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "import/convert_uni_to_tiff.h"
#include "import/spool_converter.h"
#include "tests/import/spool_sample.h"
#include "tests/support/test_environment.h"

namespace {

using import_testing::SpoolSample;
using testing_support::TempDir;
using testing_support::WriteFile;
using Bytes = std::vector<std::uint8_t>;

struct TiffDeleter {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// A page file as libtiff reads it.
struct TiffPage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t samples = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t photometric = 0;
    float xDpi = 0;
    float yDpi = 0;
    std::vector<Bytes> rows;
};

// Returns nothing if the file cannot be opened or a row cannot be read, so a page cut short fails
// as a whole. The message handlers are switched off for the whole process, not just for this file.
std::optional<TiffPage> ReadTiff(const std::string& path) {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    std::unique_ptr<TIFF, TiffDeleter> tiff(TIFFOpen(path.c_str(), "r"));
    if (!tiff) return std::nullopt;
    TiffPage page;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &page.width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &page.height);
    // Samples and bits per sample have default values in TIFF, so the defaulted call gives an
    // answer even if the writer left the tags out.
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &page.samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &page.bitsPerSample);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &page.photometric);
    TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &page.xDpi);
    TIFFGetField(tiff.get(), TIFFTAG_YRESOLUTION, &page.yDpi);
    // The row size comes from libtiff's reading of the header, so a header that disagrees with the
    // converter's rows shows up in the comparisons.
    const tmsize_t rowBytes = TIFFScanlineSize(tiff.get());
    for (std::uint32_t y = 0; y < page.height; ++y) {
        Bytes row(static_cast<std::size_t>(rowBytes));
        if (TIFFReadScanline(tiff.get(), row.data(), y) < 0) return std::nullopt;
        page.rows.push_back(std::move(row));
    }
    return page;
}

// Converts `spool` written to a file into pages "page1.tif", ... of `dir`.
int Convert(const TempDir& dir, const SpoolSample& spool) {
    // text() keeps the zero bytes inside the spool, since the string is built from a range and not
    // from a C string.
    WriteFile(dir / "print.spl", spool.text());
    return ConvertUniToTiff(dir / "print.spl", dir / "page");
}

Bytes Filled(std::size_t size, std::uint8_t value) {
    return Bytes(size, value);
}

// A4-like monochrome page: 1200 units per inch at 200 dpi, 9917 x 14033
// units: 1652 x 2338 pixels, 207 bytes a row.
SpoolSample MonoPage(bool first = true) {
    SpoolSample spool;
    // One pixel is 1200 / 200 = 6 units. 9917 / 6 = 1652.8 gives 1652 pixels, 14033 / 6 = 2338.8
    // gives 2338 rows, and 1652 / 8 = 206.5 is rounded up to 207 bytes.
    spool.PageHeader(first, 1, 1200, 200, 200, 9917, 14033);
    return spool;
}

TEST(SpoolToTiffTest, AMonochromePageBecomesAnUncompressedTiffThatLibtiffReads) {
    TempDir dir;
    SpoolSample spool = MonoPage();
    // Fills row 0 with data, rows 1 to 10 with white and the start of row 11. "EP" comes long
    // before row 2337, so the converter has to supply the rest.
    spool.Line(Filled(207, 0xFF)).White(60).Line(Bytes{0x80}).Record("EP").Record("ED");
    ASSERT_EQ(Convert(dir, spool), 1);

    const std::optional<TiffPage> page = ReadTiff(dir / "page1.tif");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, 1652u);
    EXPECT_EQ(page->height, 2338u);
    EXPECT_EQ(page->samples, 1);
    EXPECT_EQ(page->bitsPerSample, 1);
    // With this photometric value a 0 bit is white, which is why white rows are 0x00 here but 0xFF
    // on colour pages.
    EXPECT_EQ(page->photometric, PHOTOMETRIC_MINISWHITE);
    EXPECT_EQ(page->xDpi, 200.0f);
    EXPECT_EQ(page->yDpi, 200.0f);
    ASSERT_EQ(page->rows[0].size(), 207u);
    EXPECT_EQ(page->rows[0], Filled(207, 0xFF));
    // "_WL" 60 at 1200 units per inch and 200 dpi: 10 white rows.
    for (int y = 1; y <= 10; ++y)
        EXPECT_EQ(page->rows[y], Filled(207, 0x00)) << y;
    // A 1-byte row is completed with white; the page with white rows.
    Bytes short_row = Filled(207, 0x00);
    short_row[0] = 0x80;
    EXPECT_EQ(page->rows[11], short_row);
    EXPECT_EQ(page->rows[2337], Filled(207, 0x00));
    // 206 bytes besides the pixels plus 207 x 2338 = 483966 bytes of rows, 484172 in all;
    // compressed rows would not give this sum.
    EXPECT_EQ(std::filesystem::file_size(dir / "page1.tif"), 206u + 207u * 2338u);
}

TEST(SpoolToTiffTest, PageGeometryFromUnitsResolutionsAndRotation) {
    struct Case {
        const char* name;
        int rotated;
        int xDpi, yDpi, width, height;
        std::uint32_t pixels, rows;
        float tiffXDpi, tiffYDpi;
    };
    // In the rotated case 14033 x 9917 at 200,100 becomes 9917 x 14033 at 100,200. The width is
    // then 9917 / (1200 / 100) = 826 and the height 14033 / (1200 / 200) = 2338. The last case has
    // the same values unswapped.
    const Case cases[] = {
        {"unit per pixel 1200 / 200 = 6", 0, 200, 200, 9917, 14033, 1652, 2338, 200, 200},
        {"rotated: sizes and resolutions swapped", 1, 200, 100, 14033, 9917, 826, 2338, 100, 200},
        {"not rotated with the same values", 0, 200, 100, 14033, 9917, 2338, 826, 200, 100},
    };
    for (const Case& c : cases) {
        TempDir dir;
        SpoolSample spool;
        // Written record by record because PageHeader has no "Ro" value.
        spool.Record("BD").Value("Ro", std::to_string(c.rotated));
        spool.Value("MU", "1200")
            .Value("Rs", std::to_string(c.xDpi) + "," + std::to_string(c.yDpi));
        spool.Value("Sz", std::to_string(c.width) + "," + std::to_string(c.height)).Record("DS");
        spool.Record("EP");
        ASSERT_EQ(Convert(dir, spool), 1) << c.name;
        const std::optional<TiffPage> page = ReadTiff(dir / "page1.tif");
        ASSERT_TRUE(page) << c.name;
        EXPECT_EQ(page->width, c.pixels) << c.name;
        EXPECT_EQ(page->height, c.rows) << c.name;
        EXPECT_EQ(page->xDpi, c.tiffXDpi) << c.name;
        EXPECT_EQ(page->yDpi, c.tiffYDpi) << c.name;
    }
}

TEST(SpoolToTiffTest, AColourRowIsCompletedWithItsLastWholePixel) {
    TempDir dir;
    SpoolSample spool;
    // 1200 units at 100 dpi: 12 units a pixel; 60 units = 5 pixels, 15 bytes a row.
    spool.PageHeader(true, 2, 1200, 100, 100, 60, 36);
    spool.Line(Bytes{1, 2, 3, 4, 5, 6, 7});  // two whole pixels and one byte more
    spool.Line(Bytes{9, 9});                 // not one whole pixel: the rest white
    spool.Record("EP");
    ASSERT_EQ(Convert(dir, spool), 1);
    const std::optional<TiffPage> page = ReadTiff(dir / "page1.tif");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->samples, 3);
    EXPECT_EQ(page->bitsPerSample, 8);
    EXPECT_EQ(page->photometric, PHOTOMETRIC_RGB);
    // The seventh byte does not fill a pixel and is dropped; the last whole pixel, 4 5 6, then
    // fills the remaining three places.
    EXPECT_EQ(page->rows[0], (Bytes{1, 2, 3, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6}));
    // With no whole pixel to repeat, the two bytes are kept and the other 13 are white.
    EXPECT_EQ(page->rows[1],
              (Bytes{9, 9, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(page->rows[2], Filled(15, 0xFF));
}

TEST(SpoolToTiffTest, ThreePagesShareTheSettingsOfTheFirst) {
    TempDir dir;
    SpoolSample spool = MonoPage();
    spool.Line(Filled(207, 0xAA)).Record("EP");
    for (int n = 2; n <= 3; ++n) {
        // The later pages state no colour mode, unit, resolution or size, so all of these must be
        // carried over from page 1.
        spool.Record("BP")
            .Record("DS")
            .Line(Filled(207, static_cast<std::uint8_t>(n)))
            .Record("EP");
    }
    spool.Record("ED");
    ASSERT_EQ(Convert(dir, spool), 3);
    for (int n = 1; n <= 3; ++n) {
        const std::optional<TiffPage> page = ReadTiff(dir / ("page" + std::to_string(n) + ".tif"));
        ASSERT_TRUE(page) << n;
        EXPECT_EQ(page->width, 1652u);
        EXPECT_EQ(page->height, 2338u);
        // A different first byte for each page shows that the rows went to the right file and none
        // were left over from the page before.
        EXPECT_EQ(page->rows[0][0], n == 1 ? 0xAA : n);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "page4.tif"));
}

TEST(SpoolToTiffTest, ARotatedDocumentKeepsItsGeometryOnEveryPage) {
    TempDir dir;
    SpoolSample spool;
    spool.Record("BD").Value("Ro", "1").Value("MU", "1200").Value("Rs", "200,100");
    spool.Value("Sz", "14033,9917").Record("DS").Record("EP");
    spool.Record("BP").Record("DS").Record("EP").Record("ED");
    ASSERT_EQ(Convert(dir, spool), 2);
    for (const char* name : {"page1.tif", "page2.tif"}) {
        const std::optional<TiffPage> page = ReadTiff(dir / name);
        ASSERT_TRUE(page) << name;
        // Swapping the kept sizes a second time for page 2 would give 2338 x 826, so both pages
        // are checked.
        EXPECT_EQ(page->width, 826u) << name;
        EXPECT_EQ(page->height, 2338u) << name;
    }
}

// Results and files of spools that end early, abort or break the rules.
TEST(SpoolToTiffTest, FailuresAndWhatTheyLeave) {
    struct Case {
        const char* name;
        SpoolSample spool;
        // What the cases show: a page 1 header that cannot be used gives 0, an abort in the header
        // of page n gives -n, and a failure in the rows of page n gives -(n + 1). Success gives
        // the number of pages.
        int result;
        // Pages that were finished before the failure stay on disk, while the page being written
        // when it happens is not left behind.
        int pagesLeft;
    };
    // The builder changes itself in place, so each case needs its own start. The return by value
    // copies the sample before the temporary behind the chain is gone.
    const auto page1 = [] { return MonoPage().Line(Filled(207, 1)).Record("EP"); };
    const Case cases[] = {
        {"no \"_DS\": nothing written", SpoolSample().Record("BD").Value("MU", "1200"), 0, 0},
        {"end of file in the header", SpoolSample().Value("MU", "1200"), 0, 0},
        {"\"_B\" with another letter", SpoolSample().Record("BX"), 0, 0},
        {"\"_E\" in the header", SpoolSample().Record("EP"), 0, 0},
        {"\"_W\" in the header", SpoolSample().Record("WL"), 0, 0},
        {"abort in the header of page 1", SpoolSample().Record("BD").Record("AB"), -1, 0},
        {"abort in the header of page 2", page1().Record("BP").Record("AB"), -2, 1},
        {"abort in the rows of page 1", MonoPage().Line(Filled(207, 1)).Record("AB"), -2, 0},
        {"\"_A\" with another letter is ignored", MonoPage().Record("AX").Record("EP"), 1, 1},
        {"end of file in the rows of page 2", page1().Record("BP").Record("DS").Line(Filled(3, 1)),
         -3, 1},
        {"a size of 0", SpoolSample().PageHeader(true, 1, 1200, 200, 200, 0, 14033), 0, 0},
        {"no unit",
         SpoolSample().Record("BD").Value("Rs", "200,200").Value("Sz", "1,1").Record("DS"), 0, 0},
        {"end of the data after the last page", page1(), 1, 1},
    };
    for (const Case& c : cases) {
        TempDir dir;
        EXPECT_EQ(Convert(dir, c.spool), c.result) << c.name;
        // No case finishes more than one page, so looking at two names also catches a page too
        // many.
        for (int n = 1; n <= 2; ++n)
            EXPECT_EQ(std::filesystem::exists(dir / ("page" + std::to_string(n) + ".tif")),
                      n <= c.pagesLeft)
                << c.name << " page " << n;
    }
}

TEST(SpoolToTiffTest, AFileThatIsNoSpoolIsRefused) {
    TempDir dir;
    // Differs from a real spool in the last letter of the magic; the records behind it would
    // otherwise start a page.
    WriteFile(dir / "other.spl", "$$KVT Unj   _BD_DS_EP");
    EXPECT_EQ(ConvertUniToTiff(dir / "other.spl", dir / "page"), 0);
    EXPECT_EQ(ConvertUniToTiff(dir / "missing.spl", dir / "page"), 0);
    // The magic is right, but the three bytes that belong to it are absent.
    WriteFile(dir / "short.spl", "$$KVT Uni");
    EXPECT_EQ(ConvertUniToTiff(dir / "short.spl", dir / "page"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "page1.tif"));
}

TEST(SpoolToTiffTest, AnExistingPageFileIsReplaced) {
    TempDir dir;
    WriteFile(dir / "page1.tif", "old");
    ASSERT_EQ(Convert(dir, MonoPage().Record("EP")), 1);
    // The old content is no TIFF, so reading the page proves that it was replaced and not kept or
    // appended to.
    EXPECT_TRUE(ReadTiff(dir / "page1.tif"));
}

// A sink that keeps what the converter hands it, for the cases where the
// pages are too large to be worth writing.
class CountingSink : public SpoolPageSink {
public:
    bool BeginPage(int, std::span<const std::uint8_t> header) override {
        // Stays empty until a page is begun, which is how the header test sees that a page was
        // refused before any output.
        header_.assign(header.begin(), header.end());
        rows_ = 0;
        return true;
    }
    bool WriteRows(std::span<const std::uint8_t>, std::uint64_t times) override {
        // One call can stand for many equal rows, so the count grows by `times`. It restarts with
        // each page, while `pagesEnded_` runs on over the whole spool.
        rows_ += times;
        return true;
    }
    bool EndPage() override {
        ++pagesEnded_;
        return true;
    }
    std::uint64_t rows_ = 0;
    int pagesEnded_ = 0;
    Bytes header_;
};

class MemorySource : public SpoolSource {
public:
    // Holds a reference, so the bytes must outlive the source. In ConvertInMemory they belong to
    // the caller's spool and do.
    explicit MemorySource(const Bytes& bytes) : bytes_(bytes) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        // `at_` never passes the end, so the subtraction cannot wrap; once everything is read, n
        // is 0, which signals the end of the data.
        const std::size_t n = std::min(size, bytes_.size() - at_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer);
        at_ += n;
        return n;
    }

private:
    const Bytes& bytes_;
    std::size_t at_ = 0;
};

int ConvertInMemory(const SpoolSample& spool, CountingSink& sink, std::string& diagnostic) {
    MemorySource source(spool.bytes());
    return ConvertSpool(source, sink, "print.spl", diagnostic);
}

// A unit finer than the resolution once made a division by zero, and
// negative or huge sizes made rows the buffer could not hold.
TEST(SpoolToTiffTest, LyingPageHeadersAreRefusedBeforeAnyRowIsMade) {
    struct Case {
        const char* name;
        int colour, unitsPerInch, xDpi, yDpi, width, height;
    };
    // Each case breaks one rule. 100 / 200 is 0 units a pixel, and 5 / 6 is 0 pixels. -1200 / -200
    // is a harmless-looking 6, so signs must be checked before dividing. 128001 colour pixels need
    // 384003 bytes a row. 100000 x 100000 monochrome pixels need only 12500 bytes a row, so there
    // it is the total that is too large.
    const Case cases[] = {
        {"unit finer than the resolution", 1, 100, 200, 200, 9917, 14033},
        {"zero resolution", 1, 1200, 0, 200, 9917, 14033},
        {"negative resolution", 1, 1200, -200, -200, 9917, 14033},
        {"negative size", 1, 1200, 200, 200, -9917, -14033},
        {"negative unit", 1, -1200, -200, -200, 9917, 14033},
        {"a row wider than the row buffer", 2, 1200, 1200, 1200, 128001, 10},
        {"more pixels than a page may have", 1, 1200, 1200, 1200, 100000, 100000},
        {"a width below one pixel", 1, 1200, 200, 200, 5, 14033},
    };
    for (const Case& c : cases) {
        SpoolSample spool;
        spool.PageHeader(true, c.colour, c.unitsPerInch, c.xDpi, c.yDpi, c.width, c.height);
        // A row follows the bad header, so a converter that carried on would have something to
        // write.
        spool.Line(Filled(10, 1)).Record("EP");
        CountingSink sink;
        std::string diagnostic;
        EXPECT_EQ(ConvertInMemory(spool, sink, diagnostic), 0) << c.name;
        EXPECT_EQ(diagnostic, "Init ERRER") << c.name;
        EXPECT_TRUE(sink.header_.empty()) << c.name;
    }
}

TEST(SpoolToTiffTest, RowsBeyondThePageAreDroppedSoThePageMatchesItsHeader) {
    SpoolSample spool;
    spool.PageHeader(true, 1, 1200, 200, 200, 600, 60);  // 100 x 10 pixels
    for (int i = 0; i < 25; ++i)
        spool.Line(Filled(13, 0xFF));
    // At 6 units a row this asks for over 333 million further rows, on a page that the 25 lines
    // have already overfilled.
    spool.White(2000000000).Record("EP");
    CountingSink sink;
    std::string diagnostic;
    EXPECT_EQ(ConvertInMemory(spool, sink, diagnostic), 1);
    // Counts what reached the sink, not what the spool held: the 15 surplus lines and the white
    // run are left out, yet the page still ends normally.
    EXPECT_EQ(sink.rows_, 10u);
    EXPECT_EQ(sink.pagesEnded_, 1);
}

TEST(SpoolToTiffTest, AHugeWhiteRunStopsAtTheEndOfThePage) {
    TempDir dir;
    SpoolSample spool = MonoPage();
    // The white run alone fills the page, so the black row after it has no place. The file size
    // must equal that of any other page of this geometry.
    spool.White(2000000000).Line(Filled(207, 0xFF)).Record("EP");
    ASSERT_EQ(Convert(dir, spool), 1);
    EXPECT_EQ(std::filesystem::file_size(dir / "page1.tif"), 206u + 207u * 2338u);
}

TEST(SpoolToTiffTest, RecordValuesThatDoNotFitAreRefused) {
    struct Case {
        const char* name;
        SpoolSample spool;
        int result;
        const char* diagnostic;
    };
    const std::string longText(300, '1');
    // Cases built on MonoPage fail in the rows of page 1 and give -2; those that start with a bare
    // SpoolSample fail in the header and give 0. A length of 300 fits the row buffer, so that case
    // gets past the length check and fails only when the data runs out, hence its different
    // diagnostic.
    const Case cases[] = {
        {"a row longer than the row buffer", MonoPage().Value("DL", "384001"), -2, "Read ERRER"},
        {"a negative row length", MonoPage().Value("DL", "-5"), -2, "Read ERRER"},
        {"a row longer than the rest of the file", MonoPage().Value("DL", "300").Raw("xx"), -2,
         "EOF3"},
        {"a negative white run", MonoPage().White(-60), -2, "Read ERRER"},
        {"a value text longer than its buffer", SpoolSample().Value("MU", longText), 0,
         "Read ERRER"},
        {"a number beyond 32 bits", SpoolSample().Value("MU", "99999999999"), 0, "Read ERRER"},
        {"a pair without its second number", SpoolSample().Value("Rs", "200"), 0, "Read ERRER"},
        {"a value without its zero byte", SpoolSample().Record("MU").Raw("1200"), 0, "Read ERRER"},
    };
    for (const Case& c : cases) {
        CountingSink sink;
        std::string diagnostic;
        EXPECT_EQ(ConvertInMemory(c.spool, sink, diagnostic), c.result) << c.name;
        EXPECT_EQ(diagnostic, c.diagnostic) << c.name;
        // A page that was begun must not be ended as if it were complete.
        EXPECT_EQ(sink.pagesEnded_, 0) << c.name;
    }
}

TEST(SpoolToTiffTest, AnOverlongRowKeepsOnlyThePagesWidth) {
    TempDir dir;
    SpoolSample spool = MonoPage();
    Bytes row = Filled(207, 0x0F);
    // Bytes 0 to 206 hold 0x0F and the surplus holds 0xFF, so surplus data that slipped in would
    // be recognisable. 5000 bytes is too long for the page but not for the row buffer, so the row
    // is cut and not refused.
    row.resize(5000, 0xFF);
    spool.Line(row).Record("EP");
    ASSERT_EQ(Convert(dir, spool), 1);
    const std::optional<TiffPage> page = ReadTiff(dir / "page1.tif");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->rows[0], Filled(207, 0x0F));
    // Row 1 must be plain white: the surplus of row 0 may not run on into it.
    EXPECT_EQ(page->rows[1], Filled(207, 0x00));
}

}  // namespace
