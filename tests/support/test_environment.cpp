/*
 * Gives tests temporary folders, file helpers and scoped changes to process state. The scoped
 * classes record the old state in the constructor and put it back in the destructor, so nested
 * ones must end in reverse order.
 */
#include "tests/support/test_environment.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in place, so the string holds the real path
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "mbtest.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code error;
    // Tests may leave folders without permissions; give them back first.
    for (auto it = fs::recursive_directory_iterator(path_, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Setting permissions follows links, which could change a target outside the folder. A
        // directory gets its permissions back before the iterator steps into it.
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(path_, error);
}

namespace {

constexpr unsigned int kPermissionOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Version 3 of the capability interface splits each set over two 32-bit words, hence the array of
// two; pid 0 means the calling thread.
bool ReadCapabilities(__user_cap_header_struct& header, __user_cap_data_struct (&data)[2]) {
    header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

// capset writes the permitted and inheritable sets too, so the current values are read first and
// only the lower effective word is replaced. The permitted set stays, which lets the destructor
// raise the capabilities again.
void SetEffective(unsigned int effective) {
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    if (!ReadCapabilities(header, data)) return;
    data[0].effective = effective;
    ::syscall(SYS_capset, &header, data);
}

}  // namespace

FilePermissionsApply::FilePermissionsApply() {
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    if (!ReadCapabilities(header, data)) return;
    saved_ = data[0].effective;
    SetEffective(saved_ & ~kPermissionOverrides);
}

FilePermissionsApply::~FilePermissionsApply() {
    // Zero means that reading failed or nothing was effective, so there is nothing to restore.
    if (saved_ != 0) SetEffective(saved_);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

void SetOrUnset(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // Copied before the change, because setenv may invalidate the pointer from getenv. An unset
    // variable leaves saved_ empty, which differs from one set to an empty text, and is unset
    // again at the end.
    if (const char* saved = std::getenv(name_.c_str())) saved_ = saved;
    SetOrUnset(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    SetOrUnset(name_, saved_);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line feed adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a",
    // "" and "b".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> SortedNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified, so sorting makes the result comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testing_support
