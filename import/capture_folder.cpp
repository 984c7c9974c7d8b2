/*
 * mkdtemp writes the unique name into the pattern itself; on failure the path stays empty and the
 * destructor removes nothing. The contents go first because rmdir takes only an empty folder.
 */
#include "import/capture_folder.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"
#include "store/folder_files.h"

CaptureFolder::CaptureFolder(const std::string& parent) {
    std::string pattern =
        platform::JoinPath(parent, std::string(platform::kCaptureFolderPrefix) + "XXXXXX");
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

CaptureFolder::~CaptureFolder() {
    if (path_.empty()) return;
    DeleteFolderContents(path_);
    ::rmdir(path_.c_str());
}
