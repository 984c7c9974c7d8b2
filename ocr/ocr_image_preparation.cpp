#include "ocr/ocr_image_preparation.h"

#include <algorithm>
#include <string_view>

#include "import/image_formats.h"
#include "ocr/work_copy.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/image.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/prompter.h"

namespace {

constexpr int kMinOcrResolution = 200;
constexpr int kMaxOcrResolution = 400;
constexpr short kBestJpegQuality = 2;
constexpr const char* kNoOcrFolder = "OCR用の作業フォルダを作成できませんでした。";

// The depth the copy is written in for an image of `bits` per pixel: full
// colour kept as 24 bits when colour is kept.
int SaveDepth(int bits, bool keepColour) {
    const int depth = BmpDepthFor(bits);
    return keepColour && depth > 8 ? 24 : depth;
}

// The BMP rule: an image the control gave its default resolution because its
// file states none takes the setting.
void ApplyBmpResolution(imaging::ImagingControl& control, const std::string& path,
                        int bmpResolution) {
    if (control.GetFileInfo(path, 1, 0) != imaging::kStatusOk ||
        control.GetInfoFormat() != imaging::kFormatBmp ||
        control.GetBitmapXRes() != imaging::kDefaultResolution || GetBmpDpi(path) != 0)
        return;
    control.SetBitmapXRes(static_cast<short>(bmpResolution));
    control.SetBitmapYRes(static_cast<short>(bmpResolution));
}

// Writes the loaded image as the copy of `path`; its path, or empty.
std::string WriteCopy(imaging::ImagingControl& control, const OcrPreparation& request,
                      const std::string& path, int storedBits) {
    const int depth = SaveDepth(request.keepDepth ? storedBits : 1, request.keepColour);
    const bool jpeg = request.keepColour && depth == 24;
    const std::string copy = WorkCopyPath(request.ocrInFolder, path, jpeg ? ".JPG" : ".BMP");
    if (copy.empty()) return {};
    const bool saved = jpeg ? control.Save(copy, imaging::kFormatJpeg, 24, kBestJpegQuality, 0) ==
                                  imaging::kStatusOk
                            : SaveAsBmp(control, copy, depth);
    return saved ? copy : std::string();
}

// Prepares one image; its resolution, 0 when it was not prepared.
int PrepareOne(imaging::ImagingControl& control, const OcrPreparation& request, std::string& path) {
    std::string copy;
    int resolution = 0;
    if (control.Load(path, 0, 1, 1) == imaging::kStatusOk) {
        const int storedBits =
            control.GetInfoBits() > 0 ? control.GetInfoBits() : control.GetBitsPerPixel();
        ApplyBmpResolution(control, path, request.bmpResolution);
        resolution = std::clamp<int>(control.GetBitmapXRes(), kMinOcrResolution, kMaxOcrResolution);
        if (request.keepDepth || ToBlackAndWhite(control))
            copy = WriteCopy(control, request, path, storedBits);
    }
    control.SetBitmap({});
    path = copy;
    return copy.empty() ? 0 : resolution;
}

}  // namespace

std::vector<int> PrepareImagesForOcr(imaging::ImagingControl& control, OcrPreparation& request,
                                     PreparationNotice* notice) {
    std::vector<int> resolutions;
    if (request.ocrInFolder.empty()) {
        platform::Warn(kNoOcrFolder);
        for (std::string& path : request.paths)
            path.clear();
        return std::vector<int>(request.paths.size(), 0);
    }
    if (notice) notice->ShowCount(0);
    for (std::size_t i = 0; i < request.paths.size(); ++i) {
        if (notice) notice->ShowCount(static_cast<int>(i) + 1);
        resolutions.push_back(PrepareOne(control, request, request.paths[i]));
    }
    return resolutions;
}
