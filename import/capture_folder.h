// CaptureFolder: a private folder (mode 0700) of one capture, made inside a
// given folder under a unique name that starts with the capture prefix, so
// that one left by a crash is recognised and cleared; it is removed with its
// contents when the object goes.
#pragma once

#include <string>

class CaptureFolder {
public:
    explicit CaptureFolder(const std::string& parent);
    ~CaptureFolder();
    CaptureFolder(const CaptureFolder&) = delete;
    CaptureFolder& operator=(const CaptureFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
