/*
 * Splits a MIME text into lines, finds its top-level type and boundary, and walks the parts in
 * order, keeping the decoded text ones. Run locates the first part; NextPart then reads a header
 * into a PartHeader, sends the body lines through a BodyDecoder and returns where the following
 * part starts. The lines and the boundary are views into the input, which must outlive the
 * Unpacker, while the finished parts are strings of their own. Header fields are searched for as
 * words anywhere in a line, so a parameter on a continuation line is found too.
 */
#include "import/mime_unpacker.h"

#include "import/html_charset.h"
#include "import/japanese_text.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace {

bool Holds(std::string_view line, std::string_view word) {
    return FindNoCase(line, word).has_value();
}

// The lines of `text`, each with its line end.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // A last line without "\n" still counts as a line, and empty text gives no lines.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// The line without its line end, and whether it had one.
std::string_view Content(std::string_view line) {
    // The line feed must go first: it hides the carriage return before it from the second test.
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// A line holding only "\r\n" is blank; one holding spaces is not and does not end a header.
bool IsBlank(std::string_view line) {
    return Content(line).empty();
}

// The text between the pair of double quotes that follows `word`.
std::optional<std::string_view> QuotedAfter(std::string_view line, std::string_view word) {
    const std::optional<std::size_t> at = FindNoCase(line, word);
    if (!at) return std::nullopt;
    const std::size_t open = line.find('"', *at + word.size());
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = line.find('"', open + 1);
    // Both quotes must stand on this line, and an empty pair gives nothing, just like a missing
    // one.
    if (close == std::string_view::npos || close == open + 1) return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class Encoding { Copied, QuotedPrintable, Base64 };

// Filled line by line by ReadHeaderLine. `hasContentType` also tells NextPart whether it has a
// part before it at all, and a transfer encoding other than the two decoded ones leaves `Copied`
// in place.
struct PartHeader {
    bool hasContentType = false;
    bool text = false;
    std::string_view charset;
    Encoding encoding = Encoding::Copied;
};

// Decodes the body lines of one text part.
class BodyDecoder {
public:
    explicit BodyDecoder(Encoding encoding) : encoding_(encoding) {}

    void Add(std::string_view line) {
        const bool lineEnd = line.ends_with('\n');
        const std::string_view content = Content(line);
        switch (encoding_) {
            // Line ends become CRLF whatever they were before; a last line without one stays
            // without.
            case Encoding::Copied:
                out_ += content;
                if (lineEnd) out_ += "\r\n";
                break;
            case Encoding::QuotedPrintable:
                AddQuotedPrintable(content, lineEnd);
                break;
            case Encoding::Base64:
                AddBase64(content);
                break;
        }
    }

    std::string Take() { return std::move(out_); }

private:
    // "=E3" gives 14 * 16 + 3 = 227. An "=" that is not followed by two hex digits is kept as
    // text, so damaged input loses nothing. Since Content has removed the line end, an "=" in last
    // place is the soft break.
    void AddQuotedPrintable(std::string_view content, bool lineEnd) {
        for (std::size_t pos = 0; pos < content.size(); ++pos) {
            if (content[pos] != '=') {
                out_ += content[pos];
            } else if (pos + 1 == content.size()) {
                return;  // a soft line break joins the next line
            } else if (pos + 2 < content.size() && HexValue(content[pos + 1]) >= 0 &&
                       HexValue(content[pos + 2]) >= 0) {
                out_ +=
                    static_cast<char>(HexValue(content[pos + 1]) * 16 + HexValue(content[pos + 2]));
                pos += 2;
            } else {
                out_ += '=';
            }
        }
        if (lineEnd) out_ += "\r\n";
    }

    // Each character adds 6 bits, and a byte is taken from the top as soon as 8 are waiting: "TW"
    // gives 19 * 64 + 22 = 1238 in 12 bits, and 1238 >> 4 = 77 is "M", with 4 bits left over.
    // Those bits stay in the members, so a group may run across two lines. Padding and other
    // characters outside the alphabet are skipped, and bits left at the end are dropped.
    void AddBase64(std::string_view content) {
        for (const char c : content) {
            const int value = Base64Value(c);
            if (value < 0) continue;
            bits_ = (bits_ << 6) | static_cast<unsigned>(value);
            bitCount_ += 6;
            if (bitCount_ >= 8) {
                bitCount_ -= 8;
                out_ += static_cast<char>((bits_ >> bitCount_) & 0xFF);
            }
        }
    }

    static int Base64Value(char c) {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    }

    Encoding encoding_;
    std::string out_;
    unsigned bits_ = 0;
    int bitCount_ = 0;
};

class Unpacker {
public:
    explicit Unpacker(std::string_view mime) : lines_(SplitLines(mime)) {}

    std::optional<std::vector<std::string>> Run() {
        const std::optional<std::size_t> version = FirstHolding(0, "mime-version");
        if (!version) return std::nullopt;
        const std::optional<std::size_t> type = TopLevelType(*version);
        if (!type) return std::nullopt;
        const std::string_view typeLine = lines_[*type];
        // Stays 0 for a top-level text type: the file's own header is then read as that of a
        // single part, whose body runs to the last line when no boundary is declared.
        std::size_t next = 0;
        if (Holds(typeLine, "multipart/")) {
            // The search starts at the type line but may end further down, as the parameter is
            // often folded onto the next line.
            const std::optional<std::size_t> at = FirstHolding(*type, "boundary");
            if (!at) return std::nullopt;
            const std::optional<std::string_view> boundary = QuotedAfter(lines_[*at], "boundary");
            if (!boundary) return std::nullopt;
            boundary_ = *boundary;
            // Skips the text before the first boundary line. If there is none, `next` lies beyond
            // the last line, the loop does not run and the result is an empty list, not a failure.
            next = BoundaryLineFrom(*at + 1) + 1;
        } else if (!Holds(typeLine, "text/html") && !Holds(typeLine, "text/plain")) {
            return std::nullopt;
        }
        while (next < lines_.size()) {
            const std::optional<std::size_t> body = NextPart(next);
            if (!body) break;
            next = *body;
        }
        return std::move(parts_);
    }

private:
    std::optional<std::size_t> FirstHolding(std::size_t from, std::string_view word) const {
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (Holds(lines_[i], word)) return i;
        return std::nullopt;
    }

    // The "Content-Type" line of the header block that holds the
    // "MIME-Version" line (before or after it), else the next one after it.
    std::optional<std::size_t> TopLevelType(std::size_t version) const {
        std::size_t start = version;
        while (start > 0 && !IsBlank(lines_[start - 1]))
            --start;
        // No line from `start` to `version` is blank, so the blank test matters only after the
        // version line, where it ends the header block.
        for (std::size_t i = start; i < lines_.size() && (i <= version || !IsBlank(lines_[i])); ++i)
            if (Holds(lines_[i], "content-type")) return i;
        return FirstHolding(version + 1, "content-type");
    }

    // A match anywhere in the line counts, which covers the delimiter with its leading hyphens and
    // the closing one with hyphens at both ends. The first test is needed because an empty string
    // is found in every line.
    bool IsBoundaryLine(std::string_view line) const {
        return !boundary_.empty() && line.find(boundary_) != std::string_view::npos;
    }

    // The first boundary line from `from` on, or the line count.
    std::size_t BoundaryLineFrom(std::size_t from) const {
        while (from < lines_.size() && !IsBoundaryLine(lines_[from]))
            ++from;
        return from;
    }

    // Reads one part from `first`: its header, then its body up to the next
    // boundary line. Where the part after it starts; nothing at the end.
    std::optional<std::size_t> NextPart(std::size_t first) {
        PartHeader header;
        std::size_t i = first;
        for (; i < lines_.size() && !IsBlank(lines_[i]); ++i)
            ReadHeaderLine(lines_[i], header);
        // This ends the walk after the closing delimiter, when what follows has no "Content-Type"
        // in its first block. A header with no blank line after it ends the walk too.
        if (!header.hasContentType || i >= lines_.size()) return std::nullopt;
        const std::size_t end = BoundaryLineFrom(i + 1);
        if (header.text) {
            BodyDecoder decoder(header.encoding);
            for (std::size_t body = i + 1; body < end; ++body)
                decoder.Add(lines_[body]);
            std::string part;
            if (!header.charset.empty())
                part = "<!-- MIME charset=" + std::string(header.charset) + " -->\r\n";
            parts_.push_back(part + decoder.Take());
        }
        // A last part that lacks its closing delimiter has already been stored at this point.
        if (end >= lines_.size()) return std::nullopt;
        return end + 1;
    }

    void ReadHeaderLine(std::string_view line, PartHeader& header) {
        if (Holds(line, "content-type")) {
            header.hasContentType = true;
            header.text = header.text || Holds(line, "text/html") || Holds(line, "text/plain");
        }
        if (Holds(line, "boundary")) {
            // A nested multipart brings its own boundary, which takes over at once: the body of
            // this part then ends at the first inner delimiter, and the inner parts are read next.
            if (const auto boundary = QuotedAfter(line, "boundary")) boundary_ = *boundary;
        }
        if (Holds(line, "charset")) {
            const std::string_view name = DeclaredCharsetName(line);
            if (!name.empty()) header.charset = name;
        }
        if (Holds(line, "content-transfer-encoding")) {
            if (Holds(line, "quoted-printable")) header.encoding = Encoding::QuotedPrintable;
            if (Holds(line, "base64")) header.encoding = Encoding::Base64;
        }
    }

    std::vector<std::string_view> lines_;
    std::string_view boundary_;
    std::vector<std::string> parts_;
};

}  // namespace

// The Unpacker lives only for this call, so its views never outlast `mime`.
std::optional<std::vector<std::string>> UnpackMimeText(std::string_view mime) {
    return Unpacker(mime).Run();
}

bool UnpackMhtFile(const std::string& mimePath, const std::string& outputFolder) {
    const std::optional<std::string> mime = platform::ReadFileBytes(mimePath);
    if (!mime) return false;
    const std::optional<std::vector<std::string>> parts = UnpackMimeText(*mime);
    if (!parts) return false;
    // Numbers count the text parts only, so a skipped picture leaves no gap. A failed write stops
    // the loop and leaves the earlier files in place; an empty list writes nothing and succeeds.
    for (std::size_t n = 0; n < parts->size(); ++n) {
        const std::string path = platform::JoinPath(outputFolder, std::to_string(n) + ".htm");
        if (!platform::WriteFileAtomically(path, (*parts)[n])) return false;
    }
    return true;
}
