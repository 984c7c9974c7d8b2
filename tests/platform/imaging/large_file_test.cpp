// The control tells a file's facts from its header and directories: a file
// of a gigabyte, image or not, costs it a few pages of memory, and files
// that are no regular files are refused without being read.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/test_environment.h"

namespace {

using imaging::ImagingControl;

constexpr off_t kGigabyte = off_t{1} << 30;
// What telling the facts may cost above the same call on a small file.
constexpr long kMostExtraKiB = 32 * 1024;

struct Facts {
    imaging::Status status = 0;
    int format = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    int pages = 0;
    bool operator==(const Facts&) const = default;
};

Facts FactsOf(const std::string& path) {
    ImagingControl control;
    Facts facts;
    facts.status = control.GetFileInfo(path, 1000, 0);
    facts.format = control.GetInfoFormat();
    facts.width = static_cast<int>(control.GetInfoWidth());
    facts.height = static_cast<int>(control.GetInfoHeight());
    facts.bits = control.GetInfoBits();
    facts.pages = control.GetInfoPage();
    return facts;
}

// The peak memory (KiB) of a child process that asks for the facts of
// `path` and exits.
long PeakOfFactsInAChild(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        FactsOf(path);
        ::_exit(0);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return -1;
    return usage.ru_maxrss;
}

// `head` written to `path`, the file then made `size` bytes long by a hole.
void WriteSparse(const std::string& path, const imaging_testing::Bytes& head, off_t size) {
    testing_support::WriteFile(path, imaging_testing::ToString(head));
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

imaging_testing::Bytes Encoded(int format, int bits) {
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging_testing::PaintedPage(bits, 60, 40)));
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(control.SaveMemory(bytes, static_cast<short>(format), static_cast<short>(bits), 2),
              imaging::kStatusOk);
    return bytes;
}

imaging_testing::Bytes TwoPageTiff(const testing_support::TempDir& dir) {
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging_testing::PaintedPage(1, 60, 40)));
    EXPECT_EQ(control.Save(dir / "two.tif", imaging::kFormatTiffG4, 1, 0, 0), 0);
    EXPECT_EQ(control.Save(dir / "two.tif", imaging::kFormatTiffG4, 1, 0, 1), 0);
    return imaging_testing::ToBytes(testing_support::ReadFile(dir / "two.tif"));
}

// Each file is made twice: as it is, and followed by a hole that makes it a
// gigabyte long. The facts of both are the same, and telling those of the
// long one costs no more memory than those of the short one.
TEST(LargeFileTest, FactsOfAGigabyteFileAreToldFromItsHeaderAlone) {
    testing_support::TempDir dir;
    const struct {
        const char* name;
        imaging_testing::Bytes head;
        bool image;
    } cases[] = {
        {"no image at all", imaging_testing::ToBytes("a note, then nothing but zeros"), false},
        {"zeros only", {}, false},
        {"two-page G4 TIFF", TwoPageTiff(dir), true},
        {"LZW TIFF", Encoded(imaging::kFormatTiffLzw, 8), true},
        {"BMP", Encoded(imaging::kFormatBmp, 24), true},
        {"JPEG", Encoded(imaging::kFormatJpeg, 24), true},
        {"PNG", Encoded(imaging::kFormatPng, 8), true},
        {"GIF", Encoded(imaging::kFormatGif, 8), true},
    };
    for (const auto& c : cases) {
        const std::string small = dir / "small";
        const std::string large = dir / "large";
        WriteSparse(small, c.head, static_cast<off_t>(c.head.size()));
        WriteSparse(large, c.head, kGigabyte);
        const Facts expected = FactsOf(small);
        EXPECT_EQ(FactsOf(large), expected) << c.name;
        EXPECT_EQ(expected.status == imaging::kStatusOk, c.image) << c.name;
        const long resting = PeakOfFactsInAChild(small);
        const long peak = PeakOfFactsInAChild(large);
        ASSERT_GT(resting, 0) << c.name;
        EXPECT_LT(peak - resting, kMostExtraKiB) << c.name << ": " << peak - resting << " KiB more";
    }
}

// A named pipe would block a reader until a writer comes, a folder has no
// bytes: both are refused at once, as are an empty file, files cut in half
// (read through their mapping up to their last byte) and a file that is
// not there.
TEST(LargeFileTest, EmptyCutAndIrregularFilesAreRefused) {
    testing_support::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.tif").c_str(), 0600), 0);
    ::mkdir((dir / "folder.tif").c_str(), 0700);
    testing_support::WriteFile(dir / "empty.tif", "");
    for (const int format : {imaging::kFormatTiffLzw, imaging::kFormatJpeg, imaging::kFormatPng}) {
        const imaging_testing::Bytes whole = Encoded(format, 8);
        testing_support::WriteFile(
            dir / ("cut" + std::to_string(format)),
            imaging_testing::ToString({whole.begin(), whole.begin() + whole.size() / 2}));
    }
    const struct {
        const char* name;
        imaging::Status info;  // of GetFileInfo: a cut JPEG or PNG keeps its header
        imaging::Status load;
    } cases[] = {{"pipe.tif", imaging::kStatusBadFile, imaging::kStatusBadFile},
                 {"folder.tif", imaging::kStatusBadFile, imaging::kStatusBadFile},
                 {"empty.tif", imaging::kStatusBadFile, imaging::kStatusBadFile},
                 {"cut17", imaging::kStatusBadFile, imaging::kStatusBadFile},
                 {"cut10", imaging::kStatusOk, imaging::kStatusBadFile},
                 {"cut75", imaging::kStatusOk, imaging::kStatusBadFile},
                 {"missing.tif", imaging::kStatusFileNotFound, imaging::kStatusFileNotFound}};
    for (const auto& c : cases) {
        ImagingControl control;
        EXPECT_EQ(control.GetFileInfo(dir / c.name, 1, 0), c.info) << c.name;
        EXPECT_EQ(control.Load(dir / c.name, 0, 1, 1), c.load) << c.name;
        EXPECT_TRUE(control.image().isNull()) << c.name;
    }
}

}  // namespace
