// The string operands of one line or stream of a PDF file, as UTF-8.

#include <algorithm>
#include <cstdint>

#include "platform/cp932.h"
#include "search/pdf_text.h"

namespace search {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// What the lossy CP932 conversion writes for a byte it cannot decode.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// A big-endian mark and a two-byte language escape: FE FF, 00 1B, the
// language, 00 1B.
constexpr std::size_t kMarkWithLanguage = 8;

std::uint8_t Byte(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

void AppendCodePoint(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Where the text of a UTF-16 string begins: after its mark, and after the
// language escape a big-endian string may open with (00 1B, the language
// code, 00 1B). An escape that is not closed takes the first 8 bytes, or as
// many as there are.
std::size_t Utf16TextStart(std::string_view bytes, bool bigEndian) {
    const auto escapeAt = [&](std::size_t at) {
        return Byte(bytes, at) == 0x00 && Byte(bytes, at + 1) == 0x1B;
    };
    if (!bigEndian || bytes.size() < 4 || !escapeAt(2)) return 2;
    for (std::size_t at = 4; at + 1 < bytes.size(); at += 2)
        if (escapeAt(at)) return at + 2;
    return std::min(bytes.size(), kMarkWithLanguage);
}

// UTF-16 units after the mark as UTF-8: an odd last byte, a lone surrogate
// and the unit 0 are dropped.
void AppendUtf16(std::string& out, std::string_view bytes) {
    const bool bigEndian = Byte(bytes, 0) == 0xFE;
    std::size_t at = Utf16TextStart(bytes, bigEndian);
    const auto unitAt = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? Byte(bytes, i) << 8 | Byte(bytes, i + 1)
                         : Byte(bytes, i + 1) << 8 | Byte(bytes, i);
    };
    for (; at + 1 < bytes.size(); at += 2) {
        const std::uint32_t unit = unitAt(at);
        if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < bytes.size()) {
            const std::uint32_t low = unitAt(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        if (unit != 0 && (unit < 0xD800 || unit >= 0xE000)) AppendCodePoint(out, unit);
    }
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<std::uint8_t>(c) < 0x80; });
}

// The bytes of a hex string's digits, or nothing when one is no hex digit.
std::optional<std::string> HexBytes(std::string digits) {
    if (digits.size() % 2 != 0) digits += '0';
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    int high = -1;
    for (const char c : digits) {
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else
            return std::nullopt;
        if (high < 0) {
            high = value;
        } else {
            bytes += static_cast<char>(high << 4 | value);
            high = -1;
        }
    }
    return bytes;
}

// Collects the finished strings of one input. Strings without a mark are
// gathered and converted from CP932 together, as one run of bytes, so that
// a character split over two strings still reads as one.
class TextCollector {
public:
    explicit TextCollector(std::string& out) : out_(out) {}
    ~TextCollector() { FlushCp932(); }
    TextCollector(const TextCollector&) = delete;
    TextCollector& operator=(const TextCollector&) = delete;

    void AddString(std::string_view bytes) {
        if (bytes.size() >= 2 && ((Byte(bytes, 0) == 0xFE && Byte(bytes, 1) == 0xFF) ||
                                  (Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xFE))) {
            FlushCp932();
            AppendUtf16(out_, bytes);
            return;
        }
        for (const char c : bytes)
            if (c != '\0') cp932_ += c;
    }

    void AddLineBreak() {
        FlushCp932();
        out_ += kLineBreak;
    }

private:
    void FlushCp932() {
        if (cp932_.empty()) return;
        if (IsAscii(cp932_)) {
            out_ += cp932_;
        } else {
            const std::string text = platform::Cp932ToUtf8Lossy(cp932_);
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t bad = std::min(text.find(kReplacement, at), text.size());
                out_.append(text, at, bad - at);
                at = bad + kReplacement.size();
            }
        }
        cp932_.clear();
    }

    std::string& out_;
    std::string cp932_;
};

enum class Inside { Nothing, HexString, LiteralString };

}  // namespace

void DecodePdfTextLine(std::string& out, std::string_view line) {
    TextCollector collector(out);
    Inside inside = Inside::Nothing;
    std::string collected;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inside == Inside::HexString) {
            if (c != '>') {
                collected += c;
                continue;
            }
            inside = Inside::Nothing;
            if (collected.empty()) continue;
            if (const auto bytes = HexBytes(std::move(collected))) collector.AddString(*bytes);
            collected.clear();
        } else if (inside == Inside::LiteralString) {
            if (c != ')') {
                collected += c;
                continue;
            }
            inside = Inside::Nothing;
            collector.AddString(collected);
            collected.clear();
        } else if (c == '<') {
            inside = Inside::HexString;
        } else if (c == '(') {
            inside = Inside::LiteralString;
        } else if (c == '/' && line.substr(i, 3) == "/P ") {
            collector.AddLineBreak();
        }
    }
}

}  // namespace search
