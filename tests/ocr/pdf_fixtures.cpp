/*
 * Draws a fixed pattern into pictures of 1, 8 or 24 bits, runs command-line tools, and checks the
 * inner structure of a written PDF. The pattern exists both as drawing and as formula, so a
 * rendered page can be compared with computed levels instead of a stored picture. The structure
 * check runs qpdf for its JSON form of the file, loads the objects into a map by number, and then
 * follows the references, the page tree and the tagged structure through that map. It collects
 * faults as text and goes on, so an empty list means that all its passes held.
 */
#include "tests/ocr/pdf_fixtures.h"

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/utf8.h"
#include "tests/search/run_tool.h"
#include "tests/support/test_environment.h"

namespace pdf_testing {

Picture::Picture(int width, int height, int bits, int dpi) {
    InitCPictInfo(&record_);
    AllocCPictRows(&record_, width, height, static_cast<int16_t>(bits));
    // Set after the rows are allocated. Depth and resolution are narrowed to 16 bits, so both must
    // stay below 32768.
    record_.resolution = static_cast<int16_t>(dpi);
}

Picture::~Picture() {
    ClearCPictInfo(&record_);
}

// Colours are given as light, top row first, and are turned here into what each depth stores. At 1
// and 8 bits only red counts. The caller keeps x and y inside the picture.
void Picture::Set(int x, int y, int red, int green, int blue) {
    // The rows lie bottom-up, as in a DIB.
    uint8_t* row =
        record_.rows + static_cast<std::ptrdiff_t>(record_.height - 1 - y) * record_.bytesPerRow;
    switch (record_.bitsPerPixel) {
        case 1: {
            // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1 with mask
            // 0x80 >> 2 = 0x20.
            const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
            if (red < 128)
                row[x / 8] |= bit;  // a set bit is black
            else
                row[x / 8] &= static_cast<uint8_t>(~bit);
            break;
        }
        case 8:
            row[x] = static_cast<uint8_t>(255 - red);  // the level counts ink
            break;
        default:
            row[3 * x] = static_cast<uint8_t>(red);
            row[3 * x + 1] = static_cast<uint8_t>(green);
            row[3 * x + 2] = static_cast<uint8_t>(blue);
    }
}

bool Picture::SaveTiff(const std::string& path) const {
    // File name and format go into a copy, so the method can be const and the record keeps no
    // pointer into the caller's path.
    CPictInfo saved = record_;
    saved.fileName = path.c_str();
    saved.fileFormat = KVT_FORMAT_TIFF;
    saved.compression = record_.bitsPerPixel == 1 ? KVT_COMPRESSION_G4 : 0;
    return SaveImageFileProc(&saved) == 1;
}

namespace {

// A dark rectangle off centre in both directions, so a page that is mirrored or upside down
// doesn't match. At 640 x 480 it covers x from 80 to 159 and y from 60 to 119.
bool InBlock(const Picture& p, int x, int y) {
    return x >= p.width() / 8 && x < p.width() / 4 && y >= p.height() / 8 && y < p.height() / 4;
}

// A frame of two pixels shows a shifted or cut edge, and the slanting dots, one pixel in 17 along
// a row, show a shift inside the page.
bool DarkBit(const Picture& p, int x, int y) {
    const bool frame = x < 2 || y < 2 || x >= p.width() - 2 || y >= p.height() - 2;
    return frame || InBlock(p, x, y) || (x * 3 + y * 5) % 17 == 0;
}

}  // namespace

// The expected grey level after rendering, from 0 for black to 255. It must use the same formulas
// as DrawPattern, or the comparison of pages fails without any fault in the PDF.
int PatternBrightness(const Picture& p, int x, int y) {
    switch (p.record().bitsPerPixel) {
        case 1:
            return DarkBit(p, x, y) ? 0 : 255;
        case 8:
            // Rises from 64 at the left edge to 254 at x = 639 of 640, so outside the block
            // nothing comes near black.
            return InBlock(p, x, y) ? 0 : 64 + x * 191 / p.width();
        default: {
            if (InBlock(p, x, y)) return 0;
            const int red = 64 + x * 191 / p.width();
            const int green = 64 + y * 191 / p.height();
            // Weighted sum of the three colours in whole thousandths, with blue fixed at 160. At
            // the top left, red and green are 64 and the result is 74944 / 1000 = 74.
            return (red * 299 + green * 587 + 160 * 114) / 1000;
        }
    }
}

void DrawPattern(Picture& p) {
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            // Colour is needed just outside the block at 24 bits; in all other cases the stored
            // pixel is the grey level itself.
            if (p.record().bitsPerPixel == 24 && !InBlock(p, x, y))
                p.Set(x, y, 64 + x * 191 / p.width(), 64 + y * 191 / p.height(), 160);
            else
                p.Set(x, y, PatternBrightness(p, x, y));
        }
    }
}

ToolRun RunTool(const std::vector<std::string>& arguments) {
    // The folder lasts until the function returns, so both outputs are read into strings before
    // then. Standard input is /dev/null, so a tool that reads it meets the end at once and doesn't
    // wait.
    const testing_support::TempDir folder;
    ToolRun run;
    run.exitCode = search_testing::RunTool(arguments, "/dev/null", folder / "out", folder / "err");
    run.out = platform::ReadFileBytes(folder / "out").value_or("");
    run.err = platform::ReadFileBytes(folder / "err").value_or("");
    return run;
}

namespace {

const QRegularExpression& ReferencePattern() {
    static const QRegularExpression pattern("^(\\d+) 0 R$");
    return pattern;
}

// Gives 0 for anything that isn't a reference, which is free for this use because object 0 is
// never a real object in a PDF. Values that are not strings turn into empty text and don't match.
int ReferenceNumber(const QJsonValue& value) {
    const QRegularExpressionMatch match = ReferencePattern().match(value.toString());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The objects of the file by number: a stream's dictionary with its data
// (base64) under "data".
class PdfObjects {
public:
    explicit PdfObjects(const QJsonObject& objects) {
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if (!it.key().startsWith("obj:")) continue;
            const int number = ReferenceNumber(it.key().mid(4));
            const QJsonObject entry = it.value().toObject();
            if (entry.contains("stream")) {
                QJsonObject dictionary = entry["stream"].toObject()["dict"].toObject();
                // Names in qpdf's JSON start with a slash, so this key can't hide an entry of the
                // dictionary.
                dictionary["data"] = entry["stream"].toObject()["data"];
                values_[number] = dictionary;
            } else {
                values_[number] = entry["value"];
            }
        }
        trailer_ = objects["trailer"].toObject()["value"].toObject();
    }

    bool Exists(int number) const {
        const auto it = values_.find(number);
        // An object whose value is null counts as absent, since that is what a reference to an
        // undefined object means in PDF.
        return it != values_.end() && !it->second.isNull() && !it->second.isUndefined();
    }
    QJsonValue Value(int number) const {
        const auto it = values_.find(number);
        return it == values_.end() ? QJsonValue() : it->second;
    }
    // An unknown number gives an empty dictionary, so long chains of lookups end in empty values
    // and need no checks between. The result is const so that [] on it reads the value and doesn't
    // pick the overload that can insert a key.
    const QJsonObject Dictionary(int number) const { return Value(number).toObject(); }
    const QJsonObject Follow(const QJsonValue& reference) const {
        return Dictionary(ReferenceNumber(reference));
    }
    const std::map<int, QJsonValue>& all() const { return values_; }
    const QJsonObject& trailer() const { return trailer_; }

private:
    std::map<int, QJsonValue> values_;
    QJsonObject trailer_;
};

// Goes down through arrays and dictionaries and adds the number of each reference it meets,
// repeats included. It doesn't follow the references, so loops between parent and child objects
// can't trap it.
void CollectReferences(const QJsonValue& value, std::vector<int>& out) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            CollectReferences(item, out);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (it.key() != "data") CollectReferences(it.value(), out);
    } else if (const int number = ReferenceNumber(value)) {
        out.push_back(number);
    }
}

// The marked-content numbers of a content stream, in content order.
std::vector<int> McidsOf(const QByteArray& content) {
    // Searches the plain bytes of the stream, so it finds the numbers only in content that was
    // written uncompressed.
    static const QRegularExpression mcid("/MCID (\\d+)");
    std::vector<int> numbers;
    for (auto it = mcid.globalMatch(QString::fromLatin1(content)); it.hasNext();)
        numbers.push_back(it.next().captured(1).toInt());
    return numbers;
}

std::string Text(const char* what, int number) {
    return std::string(what) + " " + std::to_string(number);
}

}  // namespace

std::vector<std::string> StructureFaults(const std::string& pdf) {
    const ToolRun run =
        RunTool({"qpdf", "--json=2", "--json-stream-data=inline", "--decode-level=none", pdf});
    if (run.exitCode != 0) return {"qpdf --json failed: " + run.err};
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(
        QByteArray::fromStdString(platform::ReplaceInvalidUtf8(run.out)), &error);
    const QJsonArray parts = json.object().value("qpdf").toArray();
    // The array holds a header and then the objects. Text that could not be parsed gives an empty
    // array and ends here too, with the parser's message.
    if (parts.size() != 2)
        return {"no objects in qpdf's JSON: " + error.errorString().toStdString()};
    const PdfObjects objects(parts.at(1).toObject());
    std::vector<std::string> faults;

    std::vector<int> references;
    for (const auto& [number, value] : objects.all())
        CollectReferences(value, references);
    CollectReferences(objects.trailer(), references);
    for (int number : references)
        if (!objects.Exists(number)) faults.push_back(Text("missing object", number));

    std::set<int> pages;
    const QJsonObject catalog = objects.Follow(objects.trailer()["/Root"]);
    // Takes the direct children of the page tree's root as pages, which suits a tree with one
    // level.
    for (const QJsonValue& kid : objects.Follow(catalog["/Pages"])["/Kids"].toArray())
        pages.insert(ReferenceNumber(kid));
    for (const auto& [number, value] : objects.all()) {
        const QJsonObject object = value.toObject();
        // Elements without /Pg pass, as the entry is optional.
        if (object["/Type"].toString() == "/StructElem" && object.contains("/Pg") &&
            !pages.count(ReferenceNumber(object["/Pg"])))
            faults.push_back(Text("element whose /Pg is no page:", number));
    }

    const QJsonArray nums =
        objects.Follow(objects.Follow(catalog["/StructTreeRoot"])["/ParentTree"])["/Nums"]
            .toArray();
    std::map<int, QJsonArray> mcidArrays;
    // The list alternates page index and reference: 0, 21 0 R, 1, 28 0 R files the array of object
    // 21 under 0 and that of object 28 under 1.
    for (int i = 0; i + 1 < nums.size(); i += 2)
        mcidArrays[nums[i].toInt()] = objects.Value(ReferenceNumber(nums[i + 1])).toArray();
    for (int page : pages) {
        const QJsonObject object = objects.Dictionary(page);
        // A page without the entry gives -1, which matches no key, and so is reported below.
        const int index = object["/StructParents"].toInt(-1);
        if (!mcidArrays.count(index)) {
            faults.push_back(Text("no parent tree entry for page", page));
            continue;
        }
        QByteArray content;
        // The parts are joined before the search because the numbering runs through the whole
        // page. /Contents must be an array here; a single reference would count as no content.
        for (const QJsonValue& part : object["/Contents"].toArray())
            content += QByteArray::fromBase64(objects.Follow(part)["data"].toString().toLatin1());
        const std::vector<int> mcids = McidsOf(content);
        const QJsonArray elements = mcidArrays[index];
        // A number is also the index into the parent tree array, so a page with three marked parts
        // must carry 0, 1 and 2 in this order.
        for (std::size_t i = 0; i < mcids.size(); ++i)
            if (mcids[i] != static_cast<int>(i))
                faults.push_back(Text("MCID out of order on page", page));
        if (static_cast<int>(mcids.size()) != elements.size())
            faults.push_back(Text("parent tree array unlike the content of page", page));
        for (int i = 0; i < elements.size(); ++i) {
            const QJsonObject element = objects.Follow(elements[i]);
            // The way back must agree as well: element i of the array has to name this page and
            // hold i as its first kid. This finds two swapped elements, which the count above
            // would let through.
            if (ReferenceNumber(element["/Pg"]) != page ||
                element["/K"].toArray().first().toInt(-1) != i)
                faults.push_back(Text("element out of place on page", page));
        }
    }
    return faults;
}

GreyImage ReadGreyImage(const std::string& path) {
    const QImage file(QString::fromStdString(path));
    if (file.isNull()) return {};
    const QImage grey = file.convertToFormat(QImage::Format_Grayscale8);
    GreyImage image{grey.width(), grey.height(), {}};
    // QImage pads its lines to a multiple of four bytes, so a width of 10 takes 12. Copying just
    // the width of each line keeps the pixels packed and two images comparable as whole vectors.
    for (int y = 0; y < grey.height(); ++y)
        image.pixels.insert(image.pixels.end(), grey.constScanLine(y),
                            grey.constScanLine(y) + grey.width());
    return image;
}

}  // namespace pdf_testing
