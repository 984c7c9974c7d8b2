// CLettrixOcrJob: one OCR run of a list of page images through the OCR
// product, as the view's and the search sheet's OCR commands start it. The
// caller keeps it on its stack for one Run; it owns the product's automation
// object, which it lets go at the end of the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ocr/background_recognition.h"
#include "ocr/ocr_app_dispatch.h"

class ProfileStore;
class QWidget;

struct LettrixOcrJobSetup {
    std::vector<std::string> files;  // the page images, in page order
    int language = 0;                // 0 Japanese, 1 English, 2 "OcrParamLanguage"
    // Nonzero converts the texts to half-width; 2 reads "OcrParamHankakuOutMode".
    int halfWidth = 0;
};

class CLettrixOcrJob {
public:
    explicit CLettrixOcrJob(
        std::shared_ptr<ocr::OcrAppDispatch> product = ocr::MakeInstalledOcrProduct());

    // Hands the pages to the product with `mainWindow` disabled, lets it
    // recognise them and writes each page's text beside its image. 1 after
    // the job, whatever the product recognised; 0 when the product was not
    // reached or a text file could not be written (the user was told).
    int Run(const LettrixOcrJobSetup& setup, const ProfileStore& profile, QWidget& mainWindow);

private:
    // Reads and writes the text of every page; false after a failed write.
    bool WriteTexts(const LettrixOcrJobSetup& setup, int halfWidth);

    std::shared_ptr<ocr::OcrAppDispatch> product_;
    ocr::BackgroundRecognition runner_;  // destroyed first: waits for the product's work
};
