// The benchmarks' fixture pages: A4 pages painted by the benchmark and
// written once per run into a temporary folder through the imaging control.
#pragma once

#include <QTemporaryDir>
#include <set>
#include <string>

// Kinds: "g4" 1-bit text-like strokes as a Group 4 TIFF; "grey" the colour
// page in 8-bit grey as an LZW TIFF, "greypng" the same as a PNG; "jpeg" the
// colour page as a 24-bit JPEG (quality factor 60).
class A4Pages {
public:
    static A4Pages& Get();
    // The file of the kind at `dpi`, written on first use.
    std::string Path(const std::string& kind, int dpi);

private:
    A4Pages() = default;
    void Write(int dpi);

    QTemporaryDir dir_;
    std::set<int> written_;
};
