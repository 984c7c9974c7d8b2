#include "import/file_classifier.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/prompter.h"
#include "platform/utf8.h"

namespace {

using namespace import_class;

// An OLE compound file begins with this signature and a 512-byte header
// whose byte-order mark is FFFE and whose sector size is 2^9 or 2^12.
constexpr std::string_view kCompoundSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::size_t kCompoundHeaderSize = 512;
constexpr std::size_t kByteOrderAt = 28;
constexpr std::size_t kSectorShiftAt = 30;

constexpr std::string_view kSpoolMagic = "$$KVT Uni";
constexpr std::string_view kDrawingMagic{"Qlp Draw\0", 9};

struct ExtensionClass {
    std::string_view extension;
    ImportClass word;
};

// Tested in this order; the first match decides.
constexpr std::array<ExtensionClass, 10> kExtensionClasses{{
    {".pdf", kPdf},
    {".txt", kText},
    {".doc", kOfficeDocument},
    {".xls", kOfficeDocument},
    {".xlb", kOfficeDocument},
    {".jsw", kWordProcessor},
    {".jaw", kWordProcessor},
    {".jbw", kWordProcessor},
    {".jfw", kWordProcessor},
    {".jtd", kWordProcessor},
}};

// Tested after the list above: an HTML page is known by its name alone.
constexpr std::array<std::string_view, 2> kHtmlExtensions{".htm", ".html"};

enum class Compound { No, Yes, Damaged };

Compound CompoundKind(std::string_view head) {
    if (!head.starts_with(kCompoundSignature)) return Compound::No;
    if (head.size() < kCompoundHeaderSize) return Compound::Damaged;
    const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(head[at]); };
    const int sectorShift = byteAt(kSectorShiftAt) | (byteAt(kSectorShiftAt + 1) << 8);
    if (byteAt(kByteOrderAt) != 0xFE || byteAt(kByteOrderAt + 1) != 0xFF ||
        (sectorShift != 9 && sectorShift != 12))
        return Compound::Damaged;
    return Compound::Yes;
}

// Extensions are the last four characters of the path; in UTF-8 no byte of
// a longer character is an ASCII one, so comparing bytes compares them.
bool EndsWithExtension(std::string_view path, std::string_view extension) {
    return path.size() >= extension.size() &&
           platform::EqualsIgnoreAsciiCase(path.substr(path.size() - extension.size()), extension);
}

std::nullopt_t Refuse(bool showMessages, const std::string& text) {
    if (showMessages) platform::Warn(text, {}, platform::Raise::MainWindow);
    return std::nullopt;
}

}  // namespace

std::optional<ImportClass> ClassifyFile(imaging::ImagingControl& control, const std::string& path,
                                        bool showMessages) {
    ImportClass word = 0;
    // Only a regular file is read: opening a named pipe would wait for a
    // writer, and a device would give whatever it gives.
    std::error_code error;
    const std::optional<std::string> head = std::filesystem::is_regular_file(path, error)
                                                ? platform::ReadFileBytes(path, kCompoundHeaderSize)
                                                : std::nullopt;
    if (!head)
        return Refuse(showMessages,
                      "ファイルを開けませんでした。\nこのファイルは現在使用中です。\n" + path);
    switch (CompoundKind(*head)) {
        case Compound::Damaged:
            return Refuse(showMessages, "ファイルが不正です。\n" + path);
        case Compound::Yes:
            word |= kOleYes;
            break;
        case Compound::No:
            word |= kOleNo;
            break;
    }
    for (const ExtensionClass& c : kExtensionClasses) {
        if (EndsWithExtension(path, c.extension)) {
            return word | c.word;
        }
    }
    for (const std::string_view extension : kHtmlExtensions) {
        if (EndsWithExtension(path, extension)) return word | kHtmlPage;
    }
    if (head->starts_with(kSpoolMagic)) {
        word |= kSpool;
    } else if (head->starts_with(kDrawingMagic)) {
        word |= kDrawing;
    } else {
        word = IsLeadRaster(control, path);
        if (word == 0) word = kOther;
    }
    return word;
}

ImportClass IsLeadRaster(imaging::ImagingControl& control, const std::string& path) {
    if (EndsWithExtension(path, ".pdf")) return 0;
    if (control.GetFileInfo(path, 1, 0) != imaging::kStatusOk) return 0;
    return imaging::IsImportRaster(control.GetInfoFormat()) ? kRaster : 0;
}
