// What the folder database benchmarks share: a private folder that goes with
// everything in it, and the build's template copied into a folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "store/known_folders.h"

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbbench.XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string DatabaseOf(const std::string& folder) {
    return platform::JoinPath(folder, "info.mdb");
}

// Copies the template the build made into the folder as its "info.mdb".
inline void CopyTemplate(const std::string& folder) {
    SetProgramFolder(MB_BENCH_PROGRAM_FOLDER);
    const auto bytes =
        platform::ReadFileBytes(platform::JoinPath(MB_BENCH_PROGRAM_FOLDER, "db/info.mdb"));
    platform::WriteFileAtomically(DatabaseOf(folder), bytes.value_or(""));
}
