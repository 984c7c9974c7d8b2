/*
 * Loads a page into the imaging control, asks it for the picture's properties and turns them into
 * texts. The steps depend on their order: the load and the file information must succeed first,
 * then a BMP's resolution may be replaced in the control, and only then are the texts made from
 * it.
 */
#include "panes/page_image_facts.h"

#include "app/core/settings_block.h"
#include "import/image_formats.h"
#include "panes/thumbnail_records.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"

namespace {

constexpr int kUnstatedBmpDpi = imaging::kDefaultResolution;

// Releases the control's image when the facts are read, however they end.
class ImageRelease {
public:
    explicit ImageRelease(imaging::ImagingControl& control) : control_(control) {}
    ~ImageRelease() { control_.SetBitmap(nullptr); }
    ImageRelease(const ImageRelease&) = delete;
    ImageRelease& operator=(const ImageRelease&) = delete;

private:
    imaging::ImagingControl& control_;
};

// The two resolutions stay empty; only the other three texts say that they are unknown.
PageImageFacts Unknown() {
    return {.size = "不明", .format = "不明", .colours = "不明"};
}

}  // namespace

PageImageFacts ReadPageImageFacts(ThumbnailRecords& records, const ItemInfo& page,
                                  const std::string& path) {
    if (page.ImageLevel != 1) return {};
    imaging::ImagingControl* control = records.PrepareImagingControl();
    if (control == nullptr) return Unknown();
    // Made before the load, so that the image is also released on the early returns below.
    const ImageRelease release(*control);
    if (control->Load(path, 0, 1, 1) != imaging::kStatusOk) return Unknown();
    if (control->GetFileInfo(path, 1, 0) != imaging::kStatusOk) return Unknown();
    const SettingsBlock& settings = records.Settings();
    // A file that really states the default resolution looks the same in the control as one that
    // states none, so the header is read again to tell them apart. GetBmpDpi comes last and runs
    // only for a BMP at the default.
    if (control->GetInfoFormat() == imaging::kFormatBmp &&
        control->GetBitmapXRes() == kUnstatedBmpDpi && GetBmpDpi(path) == 0) {
        // Set in the control, not just in the texts, so that whatever is read from it below finds
        // the replaced resolution.
        control->SetBitmapXRes(static_cast<short>(settings.KankyoBmpRes));
        control->SetBitmapYRes(static_cast<short>(settings.KankyoBmpRes));
    }
    PageImageFacts facts;
    facts.xResolution = std::to_string(control->GetBitmapXRes());
    facts.yResolution = std::to_string(control->GetBitmapYRes());
    // A picture of 1240 by 1754 gives "幅 1240 ピクセル x 高さ 1754 ピクセル".
    facts.size = "幅 " + std::to_string(static_cast<int>(control->GetBitmapWidth())) +
                 " ピクセル x 高さ " +
                 std::to_string(static_cast<int>(control->GetBitmapHeight())) + " ピクセル";
    GetImageFormatText(*control, path, facts.format, facts.colours, settings);
    return facts;
}
