/*
 * Keeps one number per folder in a small text file and maps it to icon indices.
 */
#include "store/folder_info.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "platform/app_title.h"
#include "platform/atomic_file.h"

namespace {

std::string SectionHeader() {
    return "[" + std::string(platform::kAppTitle) + "]\r\n";
}

// The leading line break makes the key match only at the start of a line. In a written file that
// break is the one ending the section header.
constexpr std::string_view kKey = "\r\nCleanUp=";

bool IsReadOnlyFile(const std::string& path) {
    // A path that cannot be examined counts as writable, so a file that does not exist yet can be
    // created.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

}  // namespace

int ReadFolderInfo(const std::string& path, int defaultValue) {
    const auto bytes = platform::ReadFileBytes(path, 1024);
    if (!bytes) return defaultValue;
    const std::size_t header = bytes->find(SectionHeader());
    const std::size_t key = bytes->find(kKey);
    if (header == std::string::npos || key == std::string::npos || key < header) {
        return defaultValue;
    }
    const std::size_t start = key + kKey.size();
    // Without a closing line break the length becomes huge and substr stops at the end of the
    // text. A value without leading digits reads as 0.
    const std::string value = bytes->substr(start, bytes->find("\r\n", start) - start);
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

bool WriteFolderInfo(const std::string& path, const std::string& valueText) {
    if (valueText.find_first_of("\r\n") != std::string::npos || IsReadOnlyFile(path)) return false;
    return platform::WriteFileAtomically(path, SectionHeader() + "CleanUp=" + valueText + "\r\n");
}

void GetFolderImageIndex(bool isRoot, int value, int& image, int& selectedImage) {
    // Each colour owns six icons: value 0x300 is colour 3, so closed is 18, open 19 and the root
    // 22.
    const int base = FolderColourOf(value) * 6;
    image = isRoot ? base + 4 : base;
    selectedImage = isRoot ? base + 4 : base + 1;
}
