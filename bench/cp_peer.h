// The peer of the benchmarks that copy documents' files: `cp` of the same
// files into an empty folder, and optionally `sync` of the copies, which
// puts them on the disk as the program's copies are.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/peer_program.h"
#include "bench/scratch_folder.h"
#include "platform/paths.h"

// Times `cp` of `files` into a new empty folder per iteration; with
// `flushed`, then `sync` of the copies.
inline void TimeCpPeer(benchmark::State& state, const std::vector<std::string>& files,
                       bool flushed) {
    std::unique_ptr<ScratchFolder> target;
    for (auto _ : state) {
        state.PauseTiming();
        target.reset();
        target = std::make_unique<ScratchFolder>();
        std::vector<std::string> copy{"cp"};
        std::vector<std::string> sync{"sync"};
        for (const std::string& file : files) {
            copy.push_back(file);
            sync.push_back(platform::JoinPath(target->path(), platform::FileNameOf(file)));
        }
        copy.push_back(target->path());
        sync.push_back(target->path());
        state.ResumeTiming();
        if (!RunPeerProgram(copy) || (flushed && !RunPeerProgram(sync))) {
            state.SkipWithError("cp or sync failed");
            break;
        }
    }
}
