// Walking a desktop of 2,000 folders (20 × 10 × 10, each with an "info.ini"),
// as the search does before it examines each folder's database. The peer
// walks the same tree with the standard library's recursive directory
// iterator, as `find -type d` would.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/peer_comparison.h"
#include "store/folder_info.h"
#include "store/folder_walker.h"

namespace {

// Times walks of a folder tree on disk, with and without a filter set on the walker, beside the
// standard iterator over an equal tree. A FolderTree builds its folders when constructed and
// removes them when destroyed, so root() names a real folder for just that long. Each benchmark
// function keeps a static tree of its own, built before the timed loop and reused when the library
// calls the function again.
class FolderTree {
public:
    FolderTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbbench.XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs the writable buffer of pattern;
        // root_ takes a copy of the result.
        root_ = ::mkdtemp(pattern.data());
        for (int a = 0; a < 20; ++a) {
            for (int b = 0; b < 10; ++b) {
                // Nine h folders give 20 × 10 × 9 = 1,800 calls to Make; with their 200 g and 20 f
                // parents the tree has 2,020 folders below the root.
                for (int c = 0; c < 9; ++c)
                    Make("/f" + std::to_string(a) + "/g" + std::to_string(b) + "/h" +
                         std::to_string(c));
            }
        }
    }
    ~FolderTree() { std::filesystem::remove_all(root_); }
    const std::string& root() const { return root_; }

private:
    void Make(const std::string& relative) {
        std::filesystem::create_directories(root_ + relative);
        WriteFolderInfo(root_ + relative + "/info.ini", "256");
    }
    std::string root_;
};

void BM_WalkTwoThousandFolders(benchmark::State& state) {
    static const FolderTree tree;
    FolderWalker walker;
    std::size_t count = 0;
    for (auto _ : state) {
        std::string path;
        // Reset for each walk, so the counter reports one walk and not the sum of the iterations.
        count = 0;
        for (int more = walker.GetFirstFolder(tree.root(), true, path); more == 1;
             more = walker.GetNextFolder(path)) {
            ++count;
        }
    }
    state.counters["folders"] = static_cast<double>(count);
}
BENCHMARK(BM_WalkTwoThousandFolders)->Unit(benchmark::kMillisecond);

void BM_WalkTwoThousandFoldersWithColourFilter(benchmark::State& state) {
    static const FolderTree tree;
    FolderWalker walker;
    walker.SetFilter(1);
    for (auto _ : state) {
        std::string path;
        for (int more = walker.GetFirstFolder(tree.root(), true, path); more == 1;
             more = walker.GetNextFolder(path)) {
        }
    }
}
BENCHMARK(BM_WalkTwoThousandFoldersWithColourFilter)->Unit(benchmark::kMillisecond);

void BM_RecursiveDirectoryIterator(benchmark::State& state) {
    static const FolderTree tree;
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.root())) {
            if (entry.is_directory()) ++count;
        }
    }
    state.counters["folders"] = static_cast<double>(count);
}
BENCHMARK(BM_RecursiveDirectoryIterator)->Unit(benchmark::kMillisecond);

const bool compared =
    ComparePeer({.ours = "BM_WalkTwoThousandFolders", .peer = "BM_RecursiveDirectoryIterator"});

}  // namespace
