// The page files of the benchmark folder's 100 three-page stacks, for the
// benchmarks that move those documents to another folder by dragging them,
// and their peer: `cp` of the same 300 files into another folder and `rm`
// of the sources, each program started once with every name.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/a4_pages.h"
#include "bench/document_folder.h"
#include "bench/peer_program.h"
#include "platform/paths.h"

// The page files of the documents' stacks, as the folder's rows name them.
inline std::vector<std::string> StackPageFiles() {
    std::vector<std::string> names;
    for (int stack = 1; stack <= kStacks; ++stack) {
        for (int page = 1; page <= kPagesPerStack; ++page)
            names.push_back(TitleOf(stack) + "-" + std::to_string(page) + ".jpg");
    }
    return names;
}

// The folder of 500 documents with a JPEG page of A4 at 200 dpi for every
// page of its stacks.
inline void FillWithPages(const std::string& folder) {
    FillFolder(folder);
    const std::string page = A4Pages::Get().Path("jpeg", 200);
    for (const std::string& name : StackPageFiles())
        std::filesystem::copy_file(page, platform::JoinPath(folder, name));
}

// The peer, in two folders under `root`: the files go from one to the other,
// one way per iteration.
inline void CopyThenRemoveStackPages(benchmark::State& state, const std::string& root) {
    const std::string folders[] = {platform::JoinPath(root, "peer-a"),
                                   platform::JoinPath(root, "peer-b")};
    for (const std::string& folder : folders) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    const std::string page = A4Pages::Get().Path("jpeg", 200);
    for (const std::string& name : StackPageFiles())
        std::filesystem::copy_file(page, platform::JoinPath(folders[0], name));
    int from = 0;
    for (auto _ : state) {
        std::vector<std::string> copy = {"cp"};
        std::vector<std::string> remove = {"rm"};
        for (const std::string& name : StackPageFiles()) {
            copy.push_back(platform::JoinPath(folders[from], name));
            remove.push_back(copy.back());
        }
        copy.push_back(folders[1 - from]);
        const auto start = std::chrono::steady_clock::now();
        const bool done = RunPeerProgram(copy) && RunPeerProgram(remove);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!done) state.SkipWithError("cp or rm failed");
        from = 1 - from;
    }
}
