/*
 * Makes the imaging control window, passes saves on to it and sets the orientation of TIFF
 * results. Both saves follow one path: a colour reduction for GIF, the control's own save, then
 * FixTiffOrientation for the TIFF formats. A memory block is patched in place, while a file has
 * its head read, patched and written back under a lock. CreateImagingControl sets the control up
 * only once its window exists, because every call through CLead's arrow needs one.
 */
#include "app/lead.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtGui/qtguiglobal.h>
#include <QApplication>
#include <set>

#include "platform/imaging/byte_order.h"
#include "platform/imaging/file_formats.h"
#include "platform/prompter.h"

namespace {

constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kOrientationWindow = 1024;

// Owns the descriptor, and closing it also gives up the flock taken on it. A copy would close the
// same descriptor twice.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Rewrites the orientation entry within the first 1024 bytes of the file,
// with other writers locked out meanwhile. Failures here are not reported:
// the save itself has succeeded.
void FixOrientationOfFile(const std::string& path) {
    OpenFile file(path);
    // LOCK_NB returns at once when the lock is held elsewhere, leaving the file as the save wrote
    // it.
    if (file.fd() < 0 || ::flock(file.fd(), LOCK_EX | LOCK_NB) != 0) return;
    std::vector<std::uint8_t> head(kOrientationWindow);
    const ssize_t got = ::pread(file.fd(), head.data(), head.size(), 0);
    if (got <= 0) return;
    // Cut to the bytes really read; otherwise the zero filling after a short file would be walked
    // as TIFF data.
    head.resize(static_cast<std::size_t>(got));
    const std::vector<std::uint8_t> before = head;
    if (CLead::FixTiffOrientation(head) == 0 && head != before)
        (void)::pwrite(file.fd(), head.data(), head.size(), 0);
}

// Whether pictures can be written as PNG: Qt's own PNG writer is built in.
// Asked of the build, not of QImageWriter's list of formats, which would load
// every image-format plugin while the window is being built.
constexpr bool CanWritePng() {
    return QT_CONFIG(imageformat_png);
}

}  // namespace

CLead::~CLead() {
    // The QPointer is null once the parent has destroyed its child window, so the window is not
    // deleted twice.
    delete window_.data();
}

bool CLead::Create(bool visible, const QRect& rect, QWidget* parent, int id) {
    // The former window goes even when the checks below fail, so after false the handle is empty.
    delete window_.data();
    if (!parent || !qobject_cast<QApplication*>(QCoreApplication::instance()) || !CanWritePng())
        return false;
    window_ = new imaging::ImagingWidget(parent);
    window_->setObjectName(QStringLiteral("ImagingControl%1").arg(id));
    window_->setGeometry(rect);
    window_->setVisible(visible);
    return true;
}

short CLead::SaveFile(const std::string& path, short format, short bits, short quality,
                      short multiPage) {
    if (!window_) return imaging::kStatusNoControl;
    if (format == imaging::kFormatGif) window_->control().ColorRes(bits, 1, 0, 0);
    const short status = window_->control().Save(path, format, bits, quality, multiPage);
    if (status != 0 || !imaging::IsTiffFormat(format)) return status;
    struct stat saved {};
    if (::stat(path.c_str(), &saved) != 0) return 1;
    FixOrientationOfFile(path);
    return 0;
}

short CLead::SaveToMemory(std::vector<std::uint8_t>& block, short format, short bits,
                          short quality) {
    if (!window_) return imaging::kStatusNoControl;
    if (format == imaging::kFormatGif) window_->control().ColorRes(bits, 1, 0, 0);
    const short status = window_->control().SaveMemory(block, format, bits, quality);
    if (status == 0 && imaging::IsTiffFormat(format)) FixTiffOrientation(block);
    return status;
}

// Follows the chain of directories from the offset at byte 4. A directory is a 2-byte count,
// 12-byte entries and the next directory's offset: with 3 entries at offset 8, the entries start
// at 10, 22 and 34 and the next offset is at 46.
int CLead::FixTiffOrientation(std::span<std::uint8_t> bytes) {
    if (bytes.size() < 8) return 1;
    if (bytes[0] != 'I' || bytes[1] != 'I' || imaging::ReadLe16(bytes, 2) != 42) return 2;
    // Held in 64 bits, so that adding the entries' length to a large 32-bit offset cannot wrap
    // past the bounds checks.
    std::uint64_t directory = *imaging::ReadLe32(bytes, 4);
    std::set<std::uint64_t> seen;
    while (seen.insert(directory).second) {
        const std::optional<std::uint16_t> count = imaging::ReadLe16(bytes, directory);
        if (!count) return 1;
        if (*count == 0) return 2;
        for (std::uint32_t i = 0; i < *count; ++i) {
            const std::uint64_t entry = directory + 2 + 12ull * i;
            // Covers the whole entry, so the reads dereferenced below have a value.
            if (!imaging::HasBytes(bytes, entry, 12)) return 1;
            if (*imaging::ReadLe16(bytes, entry) != kOrientationTag) continue;
            if (*imaging::ReadLe16(bytes, entry + 2) != kShortType ||
                *imaging::ReadLe32(bytes, entry + 4) != 1)
                return 2;
            // Writes 01 00 00 00: the SHORT takes the first two bytes, and the rest of the value
            // field becomes zero.
            imaging::WriteLe32(bytes, entry + 8, 1);
            return 0;
        }
        const std::optional<std::uint32_t> next =
            imaging::ReadLe32(bytes, directory + 2 + 12ull * *count);
        if (!next) return 1;
        if (*next == 0) return 3;
        directory = *next;
    }
    return 3;  // the directories run in a circle without the entry
}

int CreateImagingControl(QWidget* parent, CLead& lead, int id) {
    if (!lead.Create(false, QRect(0, 0, 32, 32), parent, id)) {
        platform::Inform("初期化に失敗しました。\nプログラムを終了します。");
        return 1;
    }
    InitImagingControl(lead);
    return 0;
}

void InitImagingControl(CLead& lead) {
    lead->SetEnableMethodErrors(false);
    lead->PreloadFilters(16, 24, "BMP,GIF,TIF,CMP,CUT,XBM,CAL,MPG,MAC,XPM,WMF,DIC,PNM,IMG,PCT,ICA");
    lead->IgnoreFilters("PLT");
}
