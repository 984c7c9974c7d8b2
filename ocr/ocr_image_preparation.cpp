#include "ocr/ocr_image_preparation.h"

#include <algorithm>
#include <string_view>

#include <cctype>
#include "import/image_formats.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/image.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/folder_files.h"

namespace {

constexpr int kMinOcrResolution = 200;
constexpr int kMaxOcrResolution = 400;
constexpr short kBestJpegQuality = 2;
constexpr short kUserPaletteFlag = 16;
constexpr const char* kNoOcrFolder = "OCR用の作業フォルダを作成できませんでした。";

// The depth the copy is written in for an image of `bits` per pixel.
int SaveDepth(int bits, bool keepColour) {
    switch (bits) {
        case 1:
        case 4:
        case 8:
            return bits;
        case 16:
        case 24:
        case 32:
            return keepColour ? 24 : bits;
        default:
            return 8;
    }
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), text.end() - tail.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// The copy's path in the OCR folder: the file's name with the extension the
// copy is written in, made unique; empty when no free name is left.
std::string CopyPath(const std::string& folder, const std::string& path, std::string_view ext) {
    std::string name = platform::JoinPath(folder, platform::FileNameOf(path));
    if (!EndsWithIgnoringCase(name, ext)) name = ReplaceExtension(name, ext);
    if (platform::KindOf(name) != platform::EntryKind::Missing) name = MakeUniqueFileName(name);
    return name;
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

// Black and white through the user palette: entry 0 black, entry 1 white.
bool ToBlackAndWhite(imaging::ImagingControl& control) {
    control.SetUserPalette(0, 0x000000);
    control.SetUserPalette(1, 0xFFFFFF);
    return control.ColorRes(1, kUserPaletteFlag, 0, 0) == imaging::kStatusOk;
}

// Writes the loaded image as the copy of `path`; its path, or empty.
std::string WriteCopy(imaging::ImagingControl& control, const OcrPreparation& request,
                      const std::string& path, int storedBits) {
    const int depth = SaveDepth(request.keepDepth ? storedBits : 1, request.keepColour);
    const bool jpeg = request.keepColour && depth == 24;
    const std::string copy = CopyPath(request.ocrInFolder, path, jpeg ? ".JPG" : ".BMP");
    if (copy.empty()) return {};
    if (depth <= 8 && depth != control.GetBitsPerPixel() &&
        control.ColorRes(static_cast<short>(depth), 1, 0, 0) != imaging::kStatusOk)
        return {};
    const imaging::Status saved =
        jpeg ? control.Save(copy, imaging::kFormatJpeg, 24, kBestJpegQuality, 0)
             : control.Save(copy, imaging::kFormatBmp, static_cast<short>(depth), 0, 0);
    return saved == imaging::kStatusOk ? copy : std::string();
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
