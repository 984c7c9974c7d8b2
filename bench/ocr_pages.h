// The OCR benchmarks' page: an A4 page of 34 Japanese lines at 300 dpi,
// painted once per run and written as a grey PNG ("png") and as a 1-bit G4
// TIFF ("g4") into a temporary folder.
#pragma once

#include <QTemporaryDir>
#include <string>

class OcrPages {
public:
    static OcrPages& Get();
    // The file of the kind; other names give a path in the same folder.
    std::string Path(const std::string& kind) const;

private:
    OcrPages();

    QTemporaryDir dir_;
};
