// Prepares page images for OCR: each image is copied into the OCR input
// folder as a BMP (or, keeping full colour, a JPEG) the recogniser reads,
// with the resolution it is to be read at.
#pragma once

#include <string>
#include <vector>

namespace imaging {
class ImagingControl;
}

// Where the preparation shows its progress (the message window "OCR準備中...");
// the window side implements it.
class PreparationNotice {
public:
    virtual ~PreparationNotice() = default;
    // Called before the image `count` (from 1), and once with 0 at the start.
    virtual void ShowCount(int count) = 0;
};

struct OcrPreparation {
    std::vector<std::string> paths;  // page images in, prepared copies out
    bool keepDepth = false;          // off: black and white
    bool keepColour = false;         // full colour kept as JPEG
    int bmpResolution = 400;         // dpi of a BMP whose file states none
    std::string ocrInFolder;         // where the copies go
};

// Replaces each path by its prepared copy and answers the resolutions (dpi,
// limited to 200..400) in the same order. An image that cannot be loaded or
// written stays in the list marked not prepared: its path empty and its
// resolution 0, so that it is never recognised in place of its copy while
// the other entries keep their places. Without an OCR folder the user is told
// and no image is prepared.
std::vector<int> PrepareImagesForOcr(imaging::ImagingControl& control, OcrPreparation& request,
                                     PreparationNotice* notice);
