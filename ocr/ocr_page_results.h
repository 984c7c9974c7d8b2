// The pages of the OCR dialog and their results: which pages have been read,
// the text of each (as recognised, then as the user corrected it), and the
// entry each page shows in the dialog's page list. The dialog owns it.
#pragma once

#include <string>
#include <vector>

namespace ocr {

class OcrPageResults {
public:
    explicit OcrPageResults(std::vector<std::string> files);

    int Count() const { return static_cast<int>(pages_.size()); }
    const std::string& File(int page) const { return pages_.at(page).file; }
    bool Processed(int page) const { return pages_.at(page).processed; }
    const std::string& Result(int page) const { return pages_.at(page).result; }

    // A recognised text makes the page processed with it; an empty text
    // leaves the page as it was.
    void Recognised(int page, std::string text);
    // The user's text of the page replaces its result.
    void Edit(int page, std::string text);
    // The page goes back to unprocessed, without a result.
    void Delete(int page);

    // "<処理済> " or "<未処理> " followed by the name of the page's file.
    std::string Entry(int page) const;

    // The processed pages with a result, in page order: the ones that get a
    // text file.
    std::vector<int> PagesToWrite() const;

private:
    struct Page {
        std::string file;
        std::string result;
        bool processed = false;
    };
    std::vector<Page> pages_;
};

}  // namespace ocr
