// One recognition of one page with the engine, for the benchmark's pages
// recognised in several processes at once. Exits 0 when the page gave text.
#include "ocr/ocr_engine.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    ocr::OcrEngine engine;
    return engine.SetImageFile(argv[1]) == 0 && engine.Recognize() == 0 && !engine.GetText().empty()
               ? 0
               : 1;
}
