// The OCR engine: recognises the text of one page image with Tesseract and
// gives it as UTF-8 with one box per character. It takes the recognising
// control's settings one by one, as its callers set them, and answers 0 for
// success. It holds no Qt object and may recognise on any one thread at a
// time; one Tesseract instance lives as long as the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ocr {

// A character's rectangle in image pixels, edges inclusive.
struct CharBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const CharBox&) const = default;
};

// Called during recognition with the progress in percent (about once per
// text line); returning true cancels the recognition.
using RecognitionMonitor = std::function<bool(int percent)>;

// Character kinds of SetCharAttr.
enum CharKind : short {
    kHiragana = 1,
    kKatakana = 2,
    kKanji = 4,
    kDigits = 8,
    kLatinLetters = 16,
    kSymbols = 32,
    kAllKinds = 63,
};

// Results of the methods: 0 is success.
enum OcrStatus : short {
    kOcrOk = 0,
    kOcrNoImage = 1,         // no image, or the file could not be read
    kOcrBadParameter = 2,    // a resolution, area or kind outside its range
    kOcrNoLanguageData = 3,  // the language's data cannot be loaded
    kOcrEngineFailed = 4,    // the recognition itself failed
    kOcrCancelled = 5,       // the monitor asked to stop
};

class OcrEngine {
public:
    OcrEngine();
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    // Size in pixels of the image of SetImageFile; 0 without one.
    int GetImageWidth() const;
    int GetImageHeight() const;
    // The image in 8-bit grey, row after row without padding; empty without
    // one.
    const std::vector<std::uint8_t>& GetGreyPixels() const;

    // Resolution of the image in dpi (1 to 400); 0 takes the file's own.
    void SetResolution(short dpi);
    // Region kind: 0 automatic, 1 table, 2 text.
    void SetForm(short form);
    // 0 Japanese, 1 English.
    void SetLanguage(short language);
    // Layout: 0 automatic, 1 horizontal one column, 2 horizontal several
    // columns, 3 vertical one column, 4 vertical several columns.
    void SetLetterDirection(short direction);
    // 0: CR LF after every line; 1: after every block.
    void SetInsertCRMode(short mode);
    // 0: no blank in the text; 1: blanks the page shows between words.
    void SetBlancOutMode(short mode);
    // The CharKind bits to recognise; 0 recognises every kind.
    void SetCharAttr(short kinds);
    // 0: the whole image is recognised; 1: the area of SetArea, when set.
    void SetAreaMode(short mode);
    // Always 1: a recognition that found nothing is not worth repeating,
    // since the engine would answer the same.
    short GetAreaStatus() const;

    // The folder of the language data: taken when it holds ".traineddata"
    // files, else Tesseract's own data folder is used.
    short SetEngineFolder(const std::string& folder);
    // Loads the first page of the image file; clears the text, the boxes
    // and the area. Non-zero when the file cannot be read as an image.
    short SetImageFile(const std::string& path);
    // Recognition rectangle in image pixels, edges inclusive.
    short SetArea(int left, int top, int right, int bottom);
    // Checks that the page can be recognised (image, language data).
    short AnalyzePage();
    // Recognises the image (within the area); 0 on success. On failure the
    // text and boxes are empty.
    short Recognize(const RecognitionMonitor& monitor = {});

    // The text of the last successful recognition: UTF-8, lines ended by
    // CR LF; empty otherwise.
    const std::string& GetText() const;
    // One box per character of GetText that is not a blank, CR or LF, in
    // text order.
    const std::vector<CharBox>& GetCharBoxes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ocr
