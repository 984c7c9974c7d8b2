// What the benchmarks that open an A4 fixture page in a window share: the
// kinds of page they open and their peer, the imaging control's bare decode
// of the same page at 300 dpi, each opening to be done within 100 ms.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench/a4_pages.h"
#include "bench/peer_comparison.h"
#include "platform/imaging/imaging_control.h"

// A 1-bit Group 4 TIFF, an 8-bit grey TIFF and a 24-bit JPEG.
inline constexpr const char* kOpenedPageKinds[] = {"g4", "grey", "jpeg"};

inline void DecodeA4Page(benchmark::State& state, const std::string& kind) {
    const std::string path = A4Pages::Get().Path(kind, 300);
    for (auto _ : state) {
        imaging::ImagingControl control;
        if (control.Load(path, 0, 1, 1) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(control.image().pixels.constBits());
    }
}

// Registers "<name>/<kind>" over `open` and "Decode/<kind>" for every kind,
// and compares the one with the other.
inline void RegisterPageOpening(const std::string& name,
                                void (*open)(benchmark::State&, const std::string&)) {
    for (const std::string kind : kOpenedPageKinds) {
        benchmark::RegisterBenchmark((name + "/" + kind).c_str(), open, kind)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Decode/" + kind).c_str(), DecodeA4Page, kind)
            ->Unit(benchmark::kMillisecond);
        ComparePeer({.ours = name + "/" + kind, .peer = "Decode/" + kind, .goalSeconds = 0.1});
    }
}
