/*
 * Builds a tagged PDF in memory and writes it in one go. AddPage turns a page source into finished
 * object texts and gives out their numbers, so objects can refer to each other before their place
 * in the file is known. Save has State::Write put them out and note each byte offset for the
 * cross-reference table. The objects with fixed numbers depend on all pages, so their texts are
 * made only at writing time. Saving changes no state: pages can still be added and the document
 * saved again.
 */
#include "ocr/pdf_document.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <new>

#include "ocr/pdf_objects.h"
#include "platform/atomic_file.h"

namespace ocr {
namespace {

// A PDF point is 1/72 inch, so each page side is held between 1 inch and 45 inches (3240 / 72).
constexpr int kLeastPagePoints = 72;
constexpr int kMostPagePoints = 3240;

struct NumberedObject {
    int number;
    std::string text;
};

}  // namespace

struct PdfDocument::State {
    pdf::PdfInfoTexts info;
    // Starts at 19, after the fixed objects. Each number given out must reach one of the lists
    // below, or its entry in the cross-reference table would keep offset 0.
    int nextNumber = pdf::kFixedObjects + 1;
    // Counts over the whole document, not per page, so image names such as /im0 and /im1 never
    // repeat.
    int imageCount = 0;
    std::vector<int> pages;
    // One array object per page; the position here is the page's StructParents value and its key
    // in the parent tree.
    std::vector<int> mcidArrays;
    std::vector<int> elements;
    // In the order they are written: each page followed by its contents.
    std::vector<NumberedObject> pageObjects;
    std::vector<NumberedObject> images;
    std::vector<NumberedObject> structElements;
    std::vector<NumberedObject> arrays;

    int Next() { return nextNumber++; }
    // The numbered objects 1 to 17, whose texts depend on every page.
    std::vector<NumberedObject> FixedObjects(std::time_t now) const;
    void Write(std::time_t now, platform::AtomicFileWriter& file) const;
};

// Needs at least one page, because the catalog opens the first one; Save sees to that before
// writing.
std::vector<NumberedObject> PdfDocument::State::FixedObjects(std::time_t now) const {
    std::vector<NumberedObject> fixed = {
        {pdf::kInfo, pdf::InfoObject(info, pdf::PdfDate(now))},
        {pdf::kProcSet, pdf::ProcSetObject(imageCount > 0)},
        {pdf::kCatalog, pdf::CatalogObject(pages.front())},
        {pdf::kPages, pdf::PagesObject(pages)},
    };
    for (const pdf::PdfFontRef& font : pdf::kPageFonts) {
        std::vector<std::string> objects = pdf::JapaneseFontObjects(font);
        // An empty result marks a font that is not Japanese, which takes a single object instead
        // of three.
        if (objects.empty()) objects.push_back(pdf::SimpleFontObject(font));
        for (std::size_t i = 0; i < objects.size(); ++i)
            fixed.push_back({font.number + static_cast<int>(i), std::move(objects[i])});
    }
    fixed.push_back({pdf::kStructTreeRoot, pdf::StructTreeRootObject()});
    fixed.push_back({pdf::kDocumentElement, pdf::DocumentElementObject(elements)});
    return fixed;
}

PdfDocument::PdfDocument() : state_(std::make_unique<State>()) {}

PdfDocument::~PdfDocument() = default;

void PdfDocument::SetTitle(std::string_view text) {
    state_->info.title = pdf::ToPdfHexString(text);
}

void PdfDocument::SetSubject(std::string_view text) {
    state_->info.subject = pdf::ToPdfHexString(text);
}

void PdfDocument::SetAuthor(std::string_view text) {
    state_->info.author = pdf::ToPdfHexString(text);
}

void PdfDocument::SetKeywords(std::string_view text) {
    state_->info.keywords = pdf::ToPdfHexString(text);
}

void PdfDocument::SetCreator(std::string_view text) {
    state_->info.creator = pdf::ToPdfHexString(text);
}

void PdfDocument::SetProducer(std::string_view text) {
    state_->info.producer = pdf::ToPdfHexString(text);
}

int PdfDocument::PageCount() const {
    return static_cast<int>(state_->pages.size());
}

// Numbers are drawn as needed: a first page with one image and one text line takes 19 for the
// page, 20 for its contents, 21 for its array, 22 for the image, 23 for the Figure and 24 for the
// P element.
int PdfDocument::AddPage(const PdfPageSource& page) {
    State& s = *state_;
    pdf::PdfPageRefs refs;
    refs.number = s.Next();
    refs.contents = s.Next();
    const int array = s.Next();
    refs.structParents = static_cast<int>(s.mcidArrays.size());
    refs.width = std::clamp(page.WidthPoints(), kLeastPagePoints, kMostPagePoints);
    refs.height = std::clamp(page.HeightPoints(), kLeastPagePoints, kMostPagePoints);
    s.pages.push_back(refs.number);
    s.mcidArrays.push_back(array);

    std::string content;
    std::vector<int> pageElements;
    // The marked-content id is the element's position on its page. The content piece must
    // therefore be made before this call, while the size of pageElements is still that id.
    const auto addElement = [&](std::string_view type, std::string_view title,
                                std::string_view alternative, std::string_view language) {
        const int number = s.Next();
        const int mcid = static_cast<int>(pageElements.size());
        s.structElements.push_back(
            {number, pdf::StructElementObject(number, type, mcid, refs.number, title, alternative,
                                              language)});
        s.elements.push_back(number);
        pageElements.push_back(number);
    };
    for (const PdfImageItem& image : page.Images()) {
        const int number = s.Next();
        const int index = s.imageCount++;
        s.images.push_back({number, pdf::ImageObject(number, index, image)});
        refs.images.push_back({index, number});
        content += pdf::FigureContent(static_cast<int>(pageElements.size()), index, image);
        addElement("Figure", "図", "図", "");
    }
    for (const PdfTextLine& line : page.TextLines()) {
        // An empty line gets neither content nor element, so the ids stay without gaps.
        if (line.CharCount() == 0) continue;
        content += pdf::TextLineContent(static_cast<int>(pageElements.size()), line);
        // Fonts 2 and 3 are the simple WinAnsi ones; the others hold Japanese text.
        const bool latin = line.fontIndex == 2 || line.fontIndex == 3;
        addElement("P", "段落", "", latin ? "EN-US" : "JA");
    }
    s.pageObjects.push_back({refs.number, pdf::PageObject(refs)});
    s.pageObjects.push_back({refs.contents, pdf::ContentStreamObject(refs.contents, content)});
    s.arrays.push_back({array, pdf::McidArrayObject(array, pageElements)});
    return PageCount();
}

void PdfDocument::State::Write(std::time_t now, platform::AtomicFileWriter& file) const {
    // Object n has its offset at index n - 1. The file order differs from the number order, which
    // the table allows.
    std::vector<long long> offsets(static_cast<std::size_t>(nextNumber - 1), 0);
    long long at = 0;
    const auto put = [&](std::string_view bytes) {
        file.Write(bytes);
        at += static_cast<long long>(bytes.size());
    };
    const auto putObjects = [&](const std::vector<NumberedObject>& objects) {
        for (const NumberedObject& object : objects) {
            // Taken before the text is put out: the header is 10 bytes long, so object 1, the
            // first written, gets offset 10.
            offsets[static_cast<std::size_t>(object.number - 1)] = at;
            put(object.text);
        }
    };
    put("%PDF-1.4\r\n");
    putObjects(FixedObjects(now));
    putObjects(pageObjects);
    putObjects(images);
    putObjects(structElements);
    putObjects({{pdf::kParentTree, pdf::ParentTreeObject(mcidArrays)}});
    putObjects(arrays);
    // Here `at` is still the position where the table itself begins, which the trailer has to
    // state.
    put(pdf::CrossReference(offsets, at));
}

// Single writes are not checked; the result of Commit decides. `errorNumber` is touched only on
// kFileError, and running out of memory while the texts are built counts as such, with ENOMEM.
PdfSaveResult PdfDocument::Save(const std::string& path, int* errorNumber) {
    if (state_->pages.empty()) return PdfSaveResult::kNoPages;
    int error = 0;
    try {
        platform::AtomicFileWriter file(path);
        state_->Write(std::time(nullptr), file);
        if (file.Commit()) return PdfSaveResult::kWritten;
        error = file.errorNumber();
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    if (errorNumber) *errorNumber = error;
    return PdfSaveResult::kFileError;
}

}  // namespace ocr
