// Which engine an OCR run over a list of pages uses, and what follows from
// it, from the OCR product's version class and the main frame's setting
// KankyoOCRProgram. Every caller that runs OCR on a list of pages asks here.
#pragma once

namespace ocr {

struct OcrEngineChoice {
    bool useProduct = false;  // the OCR product, else the recognising control
    bool keepDepth = false;   // prepared images keep grey and colour
    bool keepColour = false;  // colour images become 24-bit JPEG files
    int pageLimit = 50;       // the most pages one run takes
    // KankyoOCRProgram as the main frame keeps it afterwards: -1 becomes 1
    // once a usable product is installed.
    int programSetting = 0;
};

OcrEngineChoice ChooseOcrEngine(int productClass, int programSetting);

}  // namespace ocr
