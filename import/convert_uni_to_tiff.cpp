/*
 * Opens the spool file, gives it to ConvertSpool as a byte source and supplies a sink that writes
 * one TIFF file per page. The sink needs BeginPage first, then the page's rows, then EndPage,
 * which commits the file. Source and sink report failure through return values, and the messages
 * go to standard output.
 */
#include "import/convert_uni_to_tiff.h"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <optional>

#include "import/spool_converter.h"
#include "platform/atomic_file.h"

namespace {

class SpoolFile : public SpoolSource {
public:
    explicit SpoolFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~SpoolFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // A read error ends the data, which the converter reports as a spool
    // cut short.
    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        // The count may be smaller than `size`; 0 stands for the end of the data. EINTR means a
        // signal arrived before any byte was read, so the call is repeated.
        while (true) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) return 0;
        }
    }

private:
    int fd_;
};

// Each page goes to its own file, put in place when the page is complete.
class PageFiles : public SpoolPageSink {
public:
    explicit PageFiles(std::string prefix) : prefix_(std::move(prefix)) {}

    bool BeginPage(int page, std::span<const std::uint8_t> header) override {
        // With the prefix "out/p", page 2 becomes "out/p2.tif". The name is kept as a member for
        // the message of a later failed write or commit.
        name_ = prefix_ + std::to_string(page) + ".tif";
        file_ = std::make_unique<platform::AtomicFileWriter>(name_);
        if (!file_->ok()) {
            std::cout << name_ << " ファイルが開けません。\n";
            return false;
        }
        return Written(file_->Write(AsText(header)));
    }

    // Uses the writer made by BeginPage; before the first page there is none.
    bool WriteRows(std::span<const std::uint8_t> row, std::uint64_t times) override {
        return Written(file_->WriteRepeated(AsText(row), times));
    }

    bool EndPage() override { return Written(file_->Commit()); }

private:
    static std::string_view AsText(std::span<const std::uint8_t> bytes) {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    bool Written(bool ok) {
        if (!ok) std::cout << name_ << " ファイルに書き込めません。\n";
        return ok;
    }

    std::string prefix_;
    std::string name_;
    std::unique_ptr<platform::AtomicFileWriter> file_;
};

}  // namespace

int ConvertUniToTiff(const std::string& spoolPath, const std::string& outputPrefix) {
    SpoolFile spool(spoolPath);
    if (!spool.IsOpen()) {
        std::cout << spoolPath << " ファイルが開けません。\n";
        return 0;
    }
    PageFiles pages(outputPrefix);
    std::string diagnostic;
    const int result = ConvertSpool(spool, pages, spoolPath, diagnostic);
    // Printed whatever the result is, so a text that comes with written pages is shown too.
    if (!diagnostic.empty()) std::cout << diagnostic << '\n';
    return result;
}
