/*
 * Converts ISO-2022-JP and EUC-JP text to Shift-JIS in a buffer the caller provides, and offers
 * two helpers for searching and escaping text. Both converters share JisPairToSjis, since an EUC
 * pair is a JIS pair with the top bits set. They return the number of bytes written, without a
 * terminating zero, or nothing when the buffer is too small, in which case it may hold part of the
 * result. No step writes more bytes than it reads, so a buffer as long as the input is enough.
 */
#include "import/japanese_text.h"

#include <algorithm>

#include "platform/utf8.h"

namespace {

constexpr char kEscape = '\x1B';

unsigned char Byte(std::string_view text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}

// A JIS X 0208 pair (both bytes 0x21 to 0x7E) as its Shift-JIS pair.
void JisPairToSjis(unsigned char first, unsigned char second, char* out) {
    // Two JIS rows share one lead byte. For 0x24 0x22 ("あ") `row` is 3, the lead 0x82 and the
    // trail 0x22 + 0x7E = 0xA0.
    const unsigned char row = first - 0x21;
    unsigned char lead = static_cast<unsigned char>((row >> 1) + 0x81);
    // Skips 0xA0 to 0xDF, where Shift-JIS has its single-byte katakana: a first byte of 0x5F gives
    // 0xA0, moved to 0xE0.
    if (lead > 0x9F) lead += 0x40;
    unsigned char trail;
    if (row & 1) {
        trail = static_cast<unsigned char>(second + 0x7E);
    } else {
        trail = static_cast<unsigned char>(second + 0x1F);
        // 0x7F is no valid trail byte, so values from there move up one: 0x60 gives 0x7F and
        // becomes 0x80. This half ends at 0x9E, just below the other half's start at 0x9F.
        if (trail >= 0x7F) ++trail;
    }
    out[0] = static_cast<char>(lead);
    out[1] = static_cast<char>(trail);
}

enum class JisMode { Ascii, TwoByte, Katakana };

// The mode an escape sequence at `pos` selects and its length; nothing for
// an escape this conversion does not know.
std::optional<std::pair<JisMode, std::size_t>> JisEscape(std::string_view line, std::size_t pos) {
    // An escape cut off by the end of the line matches none of the sequences and counts as
    // unknown.
    const std::string_view rest = line.substr(pos);
    if (rest.starts_with("\x1B$B") || rest.starts_with("\x1B$@")) return {{JisMode::TwoByte, 3}};
    if (rest.starts_with("\x1B(B") || rest.starts_with("\x1B(J")) return {{JisMode::Ascii, 3}};
    if (rest.starts_with("\x1B(I")) return {{JisMode::Katakana, 3}};
    return std::nullopt;
}

bool IsJisByte(unsigned char byte) {
    return byte >= 0x21 && byte <= 0x7E;
}

// The geta mark, written for a character Shift-JIS cannot hold.
constexpr char kGeta[] = {'\x81', '\xAC'};

}  // namespace

std::optional<std::size_t> JisToSjis(std::string_view line, std::span<char> out) {
    std::size_t written = 0;
    const auto room = [&](std::size_t bytes) { return written + bytes <= out.size(); };
    // Each call starts in ASCII, so a mode left open at the end of one line does not carry over to
    // the next call.
    JisMode mode = JisMode::Ascii;
    for (std::size_t pos = 0; pos < line.size();) {
        // A known escape only switches the mode and leaves no output. An unknown one falls
        // through: its escape byte is copied and the mode stays.
        if (line[pos] == kEscape) {
            if (const auto escape = JisEscape(line, pos)) {
                mode = escape->first;
                pos += escape->second;
                continue;
            }
        }
        const unsigned char byte = Byte(line, pos);
        // Both bytes must be in range. A space, a control character or a lone last byte is copied
        // by itself without leaving two-byte mode.
        if (mode == JisMode::TwoByte && IsJisByte(byte) && pos + 1 < line.size() &&
            IsJisByte(Byte(line, pos + 1))) {
            if (!room(2)) return std::nullopt;
            JisPairToSjis(byte, Byte(line, pos + 1), out.data() + written);
            written += 2;
            pos += 2;
            continue;
        }
        if (!room(1)) return std::nullopt;
        // Setting the top bit turns the seven-bit code into the Shift-JIS one: 0x31 becomes 0xB1
        // ("ア").
        const bool kana = mode == JisMode::Katakana && byte >= 0x21 && byte <= 0x5F;
        out[written++] = static_cast<char>(kana ? byte | 0x80 : byte);
        ++pos;
    }
    return written;
}

std::optional<std::size_t> EucToSjis(std::string_view line, std::span<char> out) {
    std::size_t written = 0;
    const auto room = [&](std::size_t bytes) { return written + bytes <= out.size(); };
    // Conversion ends at the first zero byte, whereas JisToSjis copies zero bytes like others.
    for (std::size_t pos = 0; pos < line.size() && line[pos] != '\0';) {
        const unsigned char byte = Byte(line, pos);
        const bool hasNext = pos + 1 < line.size() && Byte(line, pos + 1) >= 0xA1;
        if (byte >= 0xA1 && byte <= 0xFE && hasNext) {
            if (!room(2)) return std::nullopt;
            // Clearing the top bits gives the JIS pair: 0xA4 0xA2 becomes 0x24 0x22, which is
            // written as 0x82 0xA0.
            JisPairToSjis(byte & 0x7F, Byte(line, pos + 1) & 0x7F, out.data() + written);
            written += 2;
            pos += 2;
        } else if (byte == 0x8E && hasNext) {
            if (!room(1)) return std::nullopt;
            // The byte after 0x8E is already the Shift-JIS katakana code, so only the prefix is
            // dropped.
            out[written++] = line[pos + 1];
            pos += 2;
        } else if (byte == 0x8F && hasNext && pos + 2 < line.size() &&
                   Byte(line, pos + 2) >= 0xA1) {
            // A three-byte character belongs to JIS X 0212, which Shift-JIS lacks; all three bytes
            // are consumed for one geta mark.
            if (!room(2)) return std::nullopt;
            std::copy(std::begin(kGeta), std::end(kGeta), out.data() + written);
            written += 2;
            pos += 3;
        } else {
            if (!room(1)) return std::nullopt;
            // ASCII goes through here, and so does a lead byte without a fitting successor, one
            // byte at a time.
            out[written++] = line[pos++];
        }
    }
    return written;
}

std::optional<std::size_t> FindNoCase(std::string_view text, std::string_view word) {
    // Folds ASCII letters only; bytes from 0x80 up must match exactly.
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    const auto found =
        std::search(text.begin(), text.end(), word.begin(), word.end(), [&](char a, char b) {
            return lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b));
        });
    // An empty word is found at 0 even in an empty text, where the search result equals the end.
    if (found == text.end() && !word.empty()) return std::nullopt;
    return static_cast<std::size_t>(found - text.begin());
}

// Only multi-byte characters are rewritten; "&" and "<" pass unchanged, so references already in
// the text stay intact.
std::string ToNumericCharRefs(std::string_view text) {
    std::string written;
    written.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = platform::Utf8CharLength(text, pos);
        const std::string_view character = text.substr(pos, length);
        pos += length;
        if (length == 1) {  // ASCII, or a byte that starts no character
            written += character;
            continue;
        }
        // The mask leaves the lead byte's payload bits, 0x0F for three bytes. "あ" (0xE3 0x81 0x82)
        // starts as 3, becomes 0xC1, then 0x3042, and is written as "&#12354;".
        char32_t code = static_cast<unsigned char>(character[0]) & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
        written += "&#" + std::to_string(static_cast<unsigned long>(code)) + ";";
    }
    return written;
}
