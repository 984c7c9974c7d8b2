// The walk over a PDF file's lines: objects, their dictionaries and streams.

#include "search/pdf_text.h"

#include <array>

#include "platform/atomic_file.h"
#include "platform/mapped_file.h"

namespace search {
namespace {

// A line ends after a carriage return or a line feed, or after this many bytes.
constexpr std::size_t kMostLineBytes = 65534;
constexpr std::string_view kEndStream = "endstream";
constexpr std::string_view kLineBreak = "\r\n";

// Keys that mark an object whose streams hold no text: images, fonts and
// other typed objects. "/S" and "/N" stand for every key that begins so.
constexpr std::array<std::string_view, 6> kSkipKeys = {"/Type",    "/Image",   "/Link",
                                                       "/Length1", "/Length2", "/Length3"};
constexpr std::array<std::string_view, 2> kSkipPrefixes = {"/S", "/N"};
// The document information keys whose values are written, tried in this order.
constexpr std::array<std::string_view, 6> kInfoKeys = {"/Creator", "/Producer", "/Title",
                                                       "/Subject", "/Author",   "/Keywords"};

struct ObjectState {
    bool inObject = false;
    bool inDictionary = false;
    bool skip = false;
    bool deflate = false;
};

bool Holds(std::string_view line, std::string_view word) {
    return line.find(word) != std::string_view::npos;
}

bool IsInfoKeyAt(std::string_view line, std::size_t at) {
    for (const std::string_view key : kInfoKeys)
        if (line.substr(at, key.size()) == key) return true;
    return false;
}

// Whether the line names a key of a typed object. The information keys
// ("/Subject") do not count, so that the values after them are still read.
bool HoldsSkipKey(std::string_view line) {
    for (const std::string_view key : kSkipKeys)
        if (Holds(line, key)) return true;
    for (const std::string_view prefix : kSkipPrefixes)
        for (std::size_t at = line.find(prefix); at != std::string_view::npos;
             at = line.find(prefix, at + 1))
            if (!IsInfoKeyAt(line, at)) return true;
    return false;
}

// Whether the line holds the keyword "stream" (not only "endstream").
bool StartsStream(std::string_view line) {
    constexpr std::string_view keyword = "stream";
    for (std::size_t at = line.find(keyword); at != std::string_view::npos;
         at = line.find(keyword, at + 1))
        if (at < 3 || line.substr(at - 3, 3) != "end") return true;
    return false;
}

class PdfTextWalker {
public:
    PdfTextWalker(std::string_view file, platform::AtomicFileWriter& text)
        : file_(file), text_(text) {}

    void Run() {
        while (position_ < file_.size())
            ReadLine(NextLine());
    }

private:
    std::string_view NextLine() {
        const std::size_t start = position_;
        const std::size_t limit = std::min(file_.size(), start + kMostLineBytes);
        while (position_ < limit) {
            const char c = file_[position_++];
            if (c == '\r' || c == '\n') break;
        }
        return file_.substr(start, position_ - start);
    }

    void ReadLine(std::string_view line) {
        if (Holds(line, "endobj")) {
            state_ = ObjectState();
            return;
        }
        if (!state_.inObject) {
            if (!Holds(line, "obj")) return;
            state_.inObject = true;
        }
        if (state_.skip) return;
        if (Holds(line, "<<")) state_.inDictionary = true;
        if (state_.inDictionary) {
            ReadDictionaryLine(line);
            if (Holds(line, ">>")) state_.inDictionary = false;
        }
        if (!state_.skip && StartsStream(line)) ReadStream(line);
    }

    void ReadDictionaryLine(std::string_view line) {
        if (HoldsSkipKey(line)) state_.skip = true;
        if (Holds(line, "/FlateDecode")) state_.deflate = true;
        for (const std::string_view key : kInfoKeys) {
            const std::size_t at = line.find(key);
            if (at == std::string_view::npos) continue;
            WriteText(line.substr(at));
            return;
        }
    }

    // The stream's data runs from after the keyword's line end to
    // "endstream"; a stream longer than the cap, or cut off by the end of
    // the file, gives no text.
    void ReadStream(std::string_view line) {
        if (line.ends_with('\r') && position_ < file_.size() && file_[position_] == '\n')
            ++position_;
        const std::size_t start = position_;
        const std::string_view window = file_.substr(start, kPdfStreamCap + kEndStream.size());
        const std::size_t end = window.find(kEndStream);
        if (end == std::string_view::npos) {
            position_ = std::min(file_.size(), start + kPdfStreamCap);
            return;
        }
        position_ = start + end + kEndStream.size();
        const std::string_view data = window.substr(0, end);
        if (!state_.deflate) {
            WriteText(data.substr(0, data.find('\0')));
            return;
        }
        if (const auto inflated = InflatePdfStream(data)) {
            const std::string_view text = *inflated;
            WriteText(text.substr(0, text.find('\0')));
        }
    }

    void WriteText(std::string_view bytes) {
        decoded_.clear();
        DecodePdfTextLine(decoded_, bytes);
        decoded_ += kLineBreak;
        text_.Write(decoded_);
    }

    std::string_view file_;
    platform::AtomicFileWriter& text_;
    std::size_t position_ = 0;
    ObjectState state_;
    std::string decoded_;
};

}  // namespace

bool ExtractPdfText(const std::filesystem::path& pdf, const std::filesystem::path& text) {
    const platform::MappedFile file(pdf.string());
    if (file.error() != 0) {
        platform::WriteFileAtomically(text.string(), "");
        return false;
    }
    platform::AtomicFileWriter writer(text.string());
    const auto bytes = file.bytes();
    PdfTextWalker(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  writer)
        .Run();
    return writer.Commit();
}

}  // namespace search
