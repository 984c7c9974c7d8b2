// The full-text search of one registered item: the text of its file (an
// attached OCR text, a mail or web archive, a web page, a PDF, an office
// document, or a plain text file) is made into UTF-8 text in the work file
// where needed and searched for the current words. The search database owns
// the one instance; the work folder comes from its owner.
#pragma once

#include <span>
#include <string>

#include "search/text_extractor.h"
#include "search/text_search_engine.h"
#include "store/records.h"

namespace search {

// How a term of the search page is to match.
enum MatchKind : int {
    kMatchWholeWord = 0,
    kMatchWordStart = 10,
    kMatchWordEnd = 20,
    kMatchAnywhere = 30,
};

// The terms as one expression of the engine: each written for its kind
// (whole word "\"%s\"", word start "%s*", word end "*%s", anywhere "*%s*";
// another kind leaves it bare) and joined by " #or# ". The terms go in
// unchanged; a quote inside one makes the engine refuse the expression.
std::string BuildSearchExpression(std::span<const std::string> terms, int matchKind);

class CFullTextSearch {
public:
    explicit CFullTextSearch(TextExtractorSetup extractor);
    CFullTextSearch(const CFullTextSearch&) = delete;
    CFullTextSearch& operator=(const CFullTextSearch&) = delete;

    // Takes the work folder (the work file "swork.TXT" and the unpacked parts
    // of archives live there) and starts the engine with carriage return and
    // line feed passed over inside a match.
    bool InitFulltextSearch(const std::string& workFolder);
    bool PostFulltextSearch();
    // The engine's options: no hit text, the default kind anywhere.
    bool SetSearchParameter(int reserved, int foldWidth, int foldCase, int similarity);
    // The first `count` terms as the engine's only term group.
    bool RegisterSearchString(int count, std::span<const std::string> terms, int matchKind);
    // Searches the item of the folder `folderPath`: `hit` is 1 when its text
    // holds a search word, else 0 (also when it has no text that can be
    // searched).
    bool DirectSearchFirst(const std::string& folderPath, const ItemInfo& item, int& hit);

    // The text of the last failure.
    std::string m_strError;

private:
    // True when the item's text holds a search word.
    bool SearchItem(const std::string& file, const ItemInfo& item, SearchHit& record);
    bool SearchExtractedText(const std::string& file, const ItemInfo& item, SearchHit& record);
    // Writes the item's text to the work file; false when it cannot be made.
    bool ExtractText(const std::string& file, const ItemInfo& item);
    bool UnpackArchiveText(const std::string& file);
    bool SearchTextFile(const std::string& textFile, SearchHit& record);
    bool Fail(const char* error);

    TextExtractor extractor_;
    TextSearchEngine engine_;
    std::string workFile_;
    // Where archives are unpacked: a folder of its own inside the work
    // folder, since others keep files in the work folder too.
    std::string partsFolder_;
};

}  // namespace search
