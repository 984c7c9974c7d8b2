// Test support: every test process runs with HOME and the XDG folders pointing
// into a private temporary folder (set up by the shared test main), so nothing
// a test does touches the real user's files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path without a trailing "/".
    const std::string& path() const { return path_; }
    // `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// While it lives, the calling thread has no capability that overrides file
// permissions, so that a test run as root meets the refusals a user meets
// (a file of mode 0000 cannot be opened). Without such capabilities it
// changes nothing.
class FilePermissionsApply {
public:
    FilePermissionsApply();
    ~FilePermissionsApply();
    FilePermissionsApply(const FilePermissionsApply&) = delete;
    FilePermissionsApply& operator=(const FilePermissionsApply&) = delete;

private:
    unsigned int saved_ = 0;  // the effective set's lower word before
};

// While it lives, the environment variable has the value given (nothing:
// unset); the value before is put back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// Writes `bytes` to `path`, creating the folders on the way.
void WriteFile(const std::string& path, const std::string& bytes);

// The whole file, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string& path);

// The lines of `text`, without their line feeds.
std::vector<std::string> Lines(const std::string& text);

// The names in `folder`, sorted; empty when it cannot be listed.
std::vector<std::string> SortedNames(const std::string& folder);

}  // namespace testing_support
