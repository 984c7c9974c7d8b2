/*
 * Makes a regular file's bytes available through one pointer and size, either from a copy in
 * memory or from a read-only mapping, depending on the file's size. The constructor does all the
 * work and leaves an error number instead of throwing when a system call fails.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {
// Inclusive: a file of exactly 67108864 bytes is still copied, and one byte more is mapped. A copy
// stays readable if the file is later truncated, whereas touching lost pages of a mapping raises
// SIGBUS.
constexpr off_t kReadWholeLimit = 64 * 1024 * 1024;
}  // namespace

MappedFile::MappedFile(const std::string& path) {
    // Not blocking: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error_ = errno;
        // Tells a failed open apart from errors found once the file was open.
        unopened_ = true;
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error_ = errno;
    } else if (!S_ISREG(info.st_mode)) {
        // Directories, pipes and devices end here. An empty regular file matches no branch and
        // sets no error.
        error_ = ENODEV;
    } else if (info.st_size > 0 && info.st_size <= kReadWholeLimit) {
        ReadWhole(fd, static_cast<std::size_t>(info.st_size));
    } else if (info.st_size > 0) {
        void* mapped =
            ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            error_ = errno;
        } else {
            // The mapping outlives the descriptor, which is closed below in every case.
            data_ = static_cast<const std::uint8_t*>(mapped);
            size_ = static_cast<std::size_t>(info.st_size);
            mapped_ = true;
        }
    }
    ::close(fd);
}

// Reads up to `size` bytes; a file that shrank meanwhile gives what it has.
void MappedFile::ReadWhole(int fd, std::size_t size) {
    copy_.resize(size);
    std::size_t done = 0;
    while (done < size) {
        // pread may return less than asked, so the loop continues at offset done.
        const ssize_t got = ::pread(fd, copy_.data() + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error_ = errno;
            copy_.clear();
            return;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    copy_.resize(done);
    // Taken only after the last resize, so the pointer matches the final buffer.
    data_ = copy_.data();
    size_ = done;
}

MappedFile::~MappedFile() {
    // A copied file needs nothing here, as copy_ frees its own buffer.
    if (mapped_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace platform
