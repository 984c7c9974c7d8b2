#include "ocr/ocr_engine.h"

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "ocr/char_kinds.h"
#include "ocr/line_boxes.h"
#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/imaging_control.h"

namespace ocr {
namespace {

// The largest side the engine takes: the control's sizes are 16-bit.
constexpr int kMaxSide = 32767;
constexpr short kMaxResolution = 400;

// The page in one byte of grey per pixel. Black-and-white and grey pages
// take the imaging library's reduction, which gives the palette's levels as
// Qt's conversion does, many times faster on a page of A4; colour pages
// keep Qt's conversion.
QImage GreyPage(const imaging::Image& image) {
    if (image.bits != 1 && !imaging::HasGreyPalette(image))
        return image.pixels.convertToFormat(QImage::Format_Grayscale8);
    std::optional<imaging::Image> grey = imaging::ToGrey(image);
    return grey ? std::move(grey->pixels) : QImage();
}

bool HoldsLanguageData(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".traineddata") return true;
    }
    return false;
}

bool IsVertical(short direction) {
    return direction == 3 || direction == 4;
}

// Layouts and region kinds as page segmentation modes: one vertical column
// is one block of vertical text; several vertical columns, several
// horizontal ones and the automatic layout go to the automatic analysis;
// one horizontal column is one column; a table is read as scattered text,
// so that its cells are not run together into lines. English has only the
// horizontal layouts.
tesseract::PageSegMode SegmentationMode(short language, short form, short direction) {
    if (language == 0 && direction == 3) return tesseract::PSM_SINGLE_BLOCK_VERT_TEXT;
    if (language == 0 && direction == 4) return tesseract::PSM_AUTO;
    if (form == 1) return tesseract::PSM_SPARSE_TEXT;
    return direction == 1 ? tesseract::PSM_SINGLE_COLUMN : tesseract::PSM_AUTO;
}

CharBox LineBoxAt(const tesseract::ResultIterator& it) {
    CharBox box;
    if (!it.BoundingBox(tesseract::RIL_TEXTLINE, &box.left, &box.top, &box.right, &box.bottom))
        return CharBox{};
    box.right -= 1;  // the engine's right and bottom lie past the box
    box.bottom -= 1;
    return box;
}

struct MonitorLink {
    tesseract::ETEXT_DESC desc;
    const RecognitionMonitor* monitor = nullptr;
    bool cancelled = false;
};

bool AskMonitor(void* link, int) {
    auto* self = static_cast<MonitorLink*>(link);
    if (!self->cancelled && *self->monitor) self->cancelled = (*self->monitor)(self->desc.progress);
    return self->cancelled;
}

}  // namespace

struct OcrEngine::State {
    tesseract::TessBaseAPI api;
    std::string engineFolder;
    // The language and folder the instance holds; empty language: none.
    std::string loadedLanguage;
    std::string loadedFolder;
    std::string blacklist;

    std::vector<std::uint8_t> grey;  // one byte per pixel, rows without padding
    int width = 0;
    int height = 0;
    int fileDpi = 0;

    short resolution = -1;  // -1: the image's own
    short form = 0;
    short language = 0;
    short direction = 0;
    short crMode = 0;
    short blancMode = 0;
    short charAttr = 0;
    short areaMode = 0;
    std::optional<CharBox> area;
    bool areaRefused = false;

    std::string text;
    std::vector<CharBox> boxes;

    short CheckSettings() const;
    short LoadLanguage();
    short Prepare();
    void Assemble(tesseract::ResultIterator& it);
};

short OcrEngine::State::CheckSettings() const {
    if (grey.empty()) return kOcrNoImage;
    const bool resolutionOk = resolution == -1 || (resolution > 0 && resolution <= kMaxResolution);
    const bool settingsOk = form >= 0 && form <= 2 && language >= 0 && language <= 1 &&
                            direction >= 0 && direction <= 4 && crMode >= 0 && crMode <= 1 &&
                            blancMode >= 0 && blancMode <= 1 && charAttr >= 0 &&
                            charAttr <= kAllKinds;
    return resolutionOk && settingsOk && !areaRefused ? kOcrOk : kOcrBadParameter;
}

short OcrEngine::State::LoadLanguage() {
    const std::string wanted = language == 1 ? "eng" : IsVertical(direction) ? "jpn_vert" : "jpn";
    const std::string folder = HoldsLanguageData(engineFolder) ? engineFolder : std::string();
    if (wanted == loadedLanguage && folder == loadedFolder) return kOcrOk;
    loadedLanguage.clear();
    blacklist.clear();
    if (!folder.empty() &&
        !std::filesystem::exists(std::filesystem::path(folder) / (wanted + ".traineddata")))
        return kOcrNoLanguageData;
    if (api.Init(folder.empty() ? nullptr : folder.c_str(), wanted.c_str(),
                 tesseract::OEM_LSTM_ONLY) != 0)
        return kOcrNoLanguageData;
    // Notes on resolution and layout go nowhere; failures of Init still
    // reach the error stream.
    api.SetVariable("debug_file", "/dev/null");
    loadedLanguage = wanted;
    loadedFolder = folder;
    return kOcrOk;
}

short OcrEngine::State::Prepare() {
    if (const short status = CheckSettings(); status != kOcrOk) return status;
    if (const short status = LoadLanguage(); status != kOcrOk) return status;
    api.SetPageSegMode(SegmentationMode(language, form, direction));
    // The kinds apply to Japanese; English reads Latin text whatever is set.
    const std::string wanted = language == 0 ? CharactersOutside(charAttr) : std::string();
    if (wanted != blacklist) {
        api.SetVariable("tessedit_char_blacklist", wanted.c_str());
        blacklist = wanted;
    }
    return kOcrOk;
}

void OcrEngine::State::Assemble(tesseract::ResultIterator& it) {
    LineBoxes line;
    const GreyView page{grey.data(), width, height};
    char32_t previous = 0;  // the last character written, 0 at a line start
    // A line break or blank the engine reported before characters that are
    // still to come; symbols without a character carry it further.
    bool breakDue = false;
    bool blankDue = false;
    do {
        if (!text.empty()) {
            breakDue = breakDue || it.IsAtBeginningOf(tesseract::RIL_PARA) ||
                       (crMode == 0 && it.IsAtBeginningOf(tesseract::RIL_TEXTLINE));
            blankDue = blankDue || it.IsAtBeginningOf(tesseract::RIL_TEXTLINE) ||
                       (it.IsAtBeginningOf(tesseract::RIL_WORD) && it.BlanksBeforeWord() > 0);
        }
        const std::unique_ptr<char[]> symbol(it.GetUTF8Text(tesseract::RIL_SYMBOL));
        std::u32string chars = CodePoints(symbol ? symbol.get() : "");
        std::erase_if(chars, [](char32_t c) { return CharKindOf(c) == 0; });
        if (!chars.empty()) {
            if (breakDue) {
                text += "\r\n";
                previous = 0;
            } else if (blankDue && blancMode == 1 && !IsJapanese(previous) &&
                       !IsJapanese(chars.front())) {
                text += ' ';
            }
            breakDue = blankDue = false;
            for (char32_t c : chars) {
                AppendUtf8(text, c);
                line.Add(c);
            }
            previous = chars.back();
        }
        if (it.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_SYMBOL))
            line.Flush(LineBoxAt(it), page, boxes);
    } while (it.Next(tesseract::RIL_SYMBOL));
    line.Flush(CharBox{}, page, boxes);
    if (!text.empty()) text += "\r\n";
}

OcrEngine::OcrEngine() : state_(std::make_unique<State>()) {}

OcrEngine::~OcrEngine() = default;

int OcrEngine::GetImageWidth() const {
    return state_->width;
}

int OcrEngine::GetImageHeight() const {
    return state_->height;
}

const std::vector<std::uint8_t>& OcrEngine::GetGreyPixels() const {
    return state_->grey;
}

void OcrEngine::SetResolution(short dpi) {
    state_->resolution = dpi;
}

void OcrEngine::SetForm(short form) {
    state_->form = form;
}

void OcrEngine::SetLanguage(short language) {
    state_->language = language;
}

void OcrEngine::SetLetterDirection(short direction) {
    state_->direction = direction;
}

void OcrEngine::SetInsertCRMode(short mode) {
    state_->crMode = mode;
}

void OcrEngine::SetBlancOutMode(short mode) {
    state_->blancMode = mode;
}

void OcrEngine::SetCharAttr(short kinds) {
    state_->charAttr = kinds;
}

void OcrEngine::SetAreaMode(short mode) {
    state_->areaMode = mode;
}

short OcrEngine::GetAreaStatus() const {
    return 1;
}

short OcrEngine::SetEngineFolder(const std::string& folder) {
    state_->engineFolder = folder;
    return kOcrOk;
}

short OcrEngine::SetImageFile(const std::string& path) {
    State& s = *state_;
    s.text.clear();
    s.boxes.clear();
    s.area.reset();
    s.areaRefused = false;
    s.grey.clear();
    s.width = s.height = 0;
    imaging::ImagingControl control;
    if (control.Load(path, 0, 1, 1) != imaging::kStatusOk) return kOcrNoImage;
    const imaging::Image& image = control.image();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) return kOcrNoImage;
    const QImage grey = GreyPage(image);
    if (grey.isNull()) return kOcrNoImage;
    s.width = grey.width();
    s.height = grey.height();
    s.fileDpi = image.xRes;
    // Row after row into reserved room, so that the page's bytes are written
    // once rather than zeroed first.
    s.grey.reserve(static_cast<std::size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        s.grey.insert(s.grey.end(), grey.constScanLine(y), grey.constScanLine(y) + s.width);
    return kOcrOk;
}

short OcrEngine::SetArea(int left, int top, int right, int bottom) {
    State& s = *state_;
    const bool inside = left >= 0 && top >= 0 && left <= right && top <= bottom &&
                        right < s.width && bottom < s.height;
    s.areaRefused = !inside;
    s.area = inside ? std::optional<CharBox>(CharBox{left, top, right, bottom}) : std::nullopt;
    return inside ? kOcrOk : kOcrBadParameter;
}

short OcrEngine::AnalyzePage() {
    return state_->Prepare();
}

short OcrEngine::Recognize(const RecognitionMonitor& monitor) {
    State& s = *state_;
    s.text.clear();
    s.boxes.clear();
    if (const short status = s.Prepare(); status != kOcrOk) return status;
    // Tesseract's parallel loops stay on this thread; the setting is the
    // calling thread's own, so it is made wherever recognition runs.
    omp_set_max_active_levels(0);
    s.api.SetImage(s.grey.data(), s.width, s.height, 1, s.width);
    s.api.SetSourceResolution(s.resolution == -1 ? s.fileDpi : s.resolution);
    if (s.areaMode == 1 && s.area)
        s.api.SetRectangle(s.area->left, s.area->top, s.area->right - s.area->left + 1,
                           s.area->bottom - s.area->top + 1);
    MonitorLink link;
    link.monitor = &monitor;
    link.desc.cancel = &AskMonitor;
    link.desc.cancel_this = &link;
    const int result = s.api.Recognize(&link.desc);
    short status = link.cancelled ? kOcrCancelled : result != 0 ? kOcrEngineFailed : kOcrOk;
    if (status == kOcrOk) {
        if (const std::unique_ptr<tesseract::ResultIterator> it(s.api.GetIterator()); it)
            s.Assemble(*it);
    }
    s.api.Clear();
    return status;
}

const std::string& OcrEngine::GetText() const {
    return state_->text;
}

const std::vector<CharBox>& OcrEngine::GetCharBoxes() const {
    return state_->boxes;
}

}  // namespace ocr
