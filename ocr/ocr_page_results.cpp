/*
 * Keeps a text and a processed flag for each page and changes them separately, since a page is
 * written only when it has both.
 */
#include "ocr/ocr_page_results.h"

#include <filesystem>

namespace ocr {

OcrPageResults::OcrPageResults(std::vector<std::string> files) {
    pages_.reserve(files.size());
    for (std::string& file : files)
        pages_.push_back({.file = std::move(file)});
}

void OcrPageResults::Recognised(int page, std::string text) {
    if (text.empty()) return;
    Page& recognised = pages_.at(page);
    recognised.result = std::move(text);
    recognised.processed = true;
}

void OcrPageResults::Edit(int page, std::string text) {
    // The flag stays as it is: a processed page edited to nothing drops out of PagesToWrite but
    // still shows as processed, and text typed into an unprocessed page is not written.
    pages_.at(page).result = std::move(text);
}

void OcrPageResults::Delete(int page) {
    Page& deleted = pages_.at(page);
    deleted.result.clear();
    deleted.processed = false;
}

std::string OcrPageResults::Entry(int page) const {
    const Page& shown = pages_.at(page);
    return (shown.processed ? "<処理済> " : "<未処理> ") +
           std::filesystem::path(shown.file).filename().string();
}

std::vector<int> OcrPageResults::PagesToWrite() const {
    std::vector<int> pages;
    for (int page = 0; page < Count(); ++page) {
        if (pages_[page].processed && !pages_[page].result.empty()) pages.push_back(page);
    }
    return pages;
}

}  // namespace ocr
