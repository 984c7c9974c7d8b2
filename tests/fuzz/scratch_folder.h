// A folder of a fuzzer's own, in memory where the machine has /dev/shm,
// removed when the fuzzer ends, and the files a fuzzer writes there.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/fuzz/fuzz_checks.h"

namespace fuzzing {

class ScratchFolder {
public:
    // `name` tells the fuzzers' folders apart.
    explicit ScratchFolder(const std::string& name) {
        std::string pattern = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                              std::string("/mb-") + name + "-fuzz-XXXXXX";
        Require(::mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Writes `size` bytes to the file `path`, replacing it.
inline void WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    Require(out != nullptr);
    Require(std::fwrite(data, 1, size, out) == size);
    Require(std::fclose(out) == 0);
}

}  // namespace fuzzing
