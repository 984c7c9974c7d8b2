/*
 * Builds a multipart MIME archive in memory from a page and the files it refers to, then writes it
 * out in one step. Pack reads the page, fixes the root folder and starts the archive text;
 * PackFile appends the part for one file and calls itself for the references found in HTML files.
 * RewriteReferences finds these by scanning tags and asks PackableReference which of them may be
 * taken. The root, the set of packed paths and the growing archive are shared by these methods, so
 * Pack must set them before the first PackFile.
 */
#include "import/mht_packer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "import/html_charset.h"
#include "import/japanese_text.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/utf8.h"

namespace {

// Two hyphens longer than the boundary declared in kHeader, as MIME requires of a delimiter line;
// change both together or readers will find no parts.
constexpr std::string_view kDelimiter = "------=_NextPart_000";
constexpr std::size_t kLongestTag = 2048;

constexpr std::string_view kHeader =
    "From: <Mortena html2mht proc.>\r\n"
    "Subject: \r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/related;\r\n"
    "\tboundary=\"----=_NextPart_000\";\r\n"
    "\ttype=\"text/html\"\r\n"
    "\r\n"
    "This is a multi-part message in MIME format.\r\n"
    "\r\n";

// The extension runs from the last dot of the file name and is compared without case: "a.b.JPG"
// gives "image/jpeg". A name without a dot or with an unlisted extension gives "none/none".
// PackFile searches a file for references only when the answer is "text/html", so a new extension
// of that type also gets its files rewritten.
std::string_view ContentType(std::string_view path) {
    struct Type {
        std::string_view extension;
        std::string_view type;
    };
    static constexpr std::array<Type, 12> kTypes = {{
        {".html", "text/html"},
        {".htm", "text/html"},
        {".asp", "text/html"},
        {".css", "text/css"},
        {".gif", "image/gif"},
        {".jpeg", "image/jpeg"},
        {".jpg", "image/jpeg"},
        {".png", "image/png"},
        {".bmp", "image/bmp"},
        {".au", "audio/au"},
        {".wav", "audio/wav"},
        {".js", "application/x-javascript"},
    }};
    const std::string_view name = platform::FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        for (const Type& type : kTypes)
            if (platform::EqualsIgnoreAsciiCase(name.substr(dot), type.extension)) return type.type;
    }
    return "none/none";
}

// Three bytes form a 24-bit group, cut from the top into four 6-bit indexes. A short last group is
// filled with zero bits, and its `count` bytes yield count + 1 characters before "=" takes over:
// the single byte "M" (77) gives the indexes 19 and 16, so "TQ==".
std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0);
        for (std::size_t k = 0; k < 4; ++k)
            encoded += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return encoded;
}

// The file's bytes in base64, in lines of 76 characters.
std::string Base64Lines(std::string_view bytes) {
    const std::string encoded = Base64(bytes);
    std::string lines;
    // Two bytes of line end for 76 characters are one for 38; the extra 2 covers a shorter last
    // line.
    lines.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (std::size_t i = 0; i < encoded.size(); i += 76) {
        lines.append(encoded, i, 76);
        lines += "\r\n";
    }
    return lines;
}

// The location as MIME encoded words of at most 76 base64 characters, each
// holding whole characters, on continuation lines.
std::string EncodedLocation(std::string_view location) {
    std::string value;
    while (!location.empty()) {
        // 57 bytes become exactly 76 base64 characters. When the cut yields nothing, one byte is
        // taken instead, since an empty piece would never shorten `location` and the loop would
        // not end.
        std::string_view piece = platform::CutToBytes(location, 57);
        if (piece.empty()) piece = location.substr(0, 1);
        if (!value.empty()) value += "\r\n\t";
        value += "=?utf-8?B?" + Base64(piece) + "?=";
        location.remove_prefix(piece.size());
    }
    return value + " ";
}

std::string FileLocation(std::string_view path) {
    return "file://" + std::string(path);
}

// The page converted to UTF-8, its charset declaration naming "utf-8".
std::string PageAsUtf8(std::string_view page, HtmlCharset kind) {
    // The order matters: "x-euc-jp" contains the two names after it, and trying those first would
    // turn it into "utf-8-jp" or "x-utf-8".
    static constexpr std::array<std::string_view, 4> kOldNames = {"iso-2022-jp", "x-euc-jp",
                                                                  "x-euc", "euc-jp"};
    std::string text = HtmlTextToUtf8(page, kind);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        if (FindNoCase(line, "<meta") && FindNoCase(line, "charset")) {
            for (const std::string_view old : kOldNames) {
                if (const auto at = FindNoCase(line, old)) {
                    text.replace(start + *at, old.size(), "utf-8");
                    // `line` still points at the text as it was before the replacement, so it must
                    // not be searched again.
                    break;
                }
            }
        }
        // Searched afresh instead of using `end`, because a replacement may have changed the
        // length of the text.
        start = text.find('\n', start);
        start = start == std::string::npos ? text.size() : start + 1;
    }
    return text;
}

// Positions count from the start of the tag, so the caller can copy what stands before and after
// the value. `text` is a view into the tag and must not outlive it.
struct AttributeValue {
    std::size_t begin;  // of the value, quotes included
    std::size_t end;
    std::string_view text;  // without quotes
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value of the first attribute `name` of the tag.
std::optional<AttributeValue> FindAttribute(std::string_view tag, std::string_view name) {
    for (std::size_t from = 0;;) {
        const std::optional<std::size_t> found = FindNoCase(tag.substr(from), name);
        if (!found) return std::nullopt;
        const std::size_t at = from + *found;
        from = at + name.size();
        // White space must come before the name, which passes over the "src" in "data-src"; the
        // test for "=" below passes over "srcset". Either way the search goes on behind the match.
        if (at == 0 || !IsSpace(tag[at - 1])) continue;
        std::size_t pos = from;
        while (pos < tag.size() && IsSpace(tag[pos]))
            ++pos;
        if (pos >= tag.size() || tag[pos] != '=') continue;
        ++pos;
        while (pos < tag.size() && IsSpace(tag[pos]))
            ++pos;
        if (pos >= tag.size()) return std::nullopt;
        // In `<img src="a.gif">` the quotes stand at 9 and 15, so the range is 9 to 16 and the
        // text is a.gif. A quote that is never closed gives no value.
        if (tag[pos] == '"' || tag[pos] == '\'') {
            const std::size_t close = tag.find(tag[pos], pos + 1);
            if (close == std::string_view::npos) return std::nullopt;
            return AttributeValue{pos, close + 1, tag.substr(pos + 1, close - pos - 1)};
        }
        std::size_t end = pos;
        while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != '>')
            ++end;
        return AttributeValue{pos, end, tag.substr(pos, end - pos)};
    }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Whether the value names a place of its own (a URL, an absolute path, a
// Windows drive) rather than a file beside the page.
bool IsAbsoluteReference(std::string_view value) {
    for (const std::string_view scheme : {"http:", "ftp:", "file://"})
        if (StartsWithNoCase(value, scheme)) return true;
    const bool drive =
        value.size() >= 3 && value[1] == ':' && (value[2] == '\\' || value[2] == '/');
    // An empty value names no file and is refused with the others; testing it first also keeps
    // front() from being called on it.
    return value.empty() || value.front() == '/' || drive;
}

}  // namespace

// Gives the canonical path of a file inside root_, or nothing when the reference should stay as
// written. `folder` belongs to the file holding the reference, so "../b.gif" in a page of a
// subfolder can still lie within the root. That is why ".." is resolved first and the containment
// test then made on the finished path, not on the text of the reference.
std::optional<std::string> MhtPacker::PackableReference(std::string_view value,
                                                        std::string_view folder) const {
    if (IsAbsoluteReference(value)) return std::nullopt;
    std::string relative(value);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::string lexical =
        std::filesystem::path(platform::JoinPath(folder, relative)).lexically_normal().string();
    const std::string path = platform::CanonicalPath(lexical);
    if (platform::KindOf(path) != platform::EntryKind::File) return std::nullopt;
    if (!platform::IsSameOrInside(path, root_)) return std::nullopt;
    if (!platform::ReadFileBytes(path, 0)) return std::nullopt;
    return path;
}

// A reference is read in the page's character set; the location that
// replaces it is written in UTF-8, or as character references on a page in
// another set.
std::string MhtPacker::RewriteReferences(std::string_view page, std::string_view folder,
                                         HtmlCharset kind,
                                         std::vector<std::string>& references) const {
    std::string written;
    written.reserve(page.size() + 256);
    for (std::size_t pos = 0; pos < page.size();) {
        const std::size_t open = page.find('<', pos);
        const std::size_t close = open == std::string_view::npos ? open : page.find('>', open);
        // Without another complete tag, the rest is copied as it stands.
        if (close == std::string_view::npos) {
            written += page.substr(pos);
            break;
        }
        written += page.substr(pos, open - pos);
        const std::string_view tag = page.substr(open, close + 1 - open);
        pos = close + 1;
        std::optional<AttributeValue> value;
        // Tags starting with "<a " are left alone, so a page that is merely linked to is not drawn
        // into the archive. Overlong tags are copied unsearched, and "href" counts only when no
        // "src" is found.
        if (tag.size() <= kLongestTag && !StartsWithNoCase(tag, "<a ")) {
            value = FindAttribute(tag, "src");
            if (!value) value = FindAttribute(tag, "href");
        }
        const std::optional<std::string> reference =
            value ? PackableReference(HtmlTextToUtf8(value->text, kind), folder) : std::nullopt;
        if (!reference) {
            written += tag;
            continue;
        }
        // The same file may be listed several times; PackFile drops the repeats.
        references.push_back(*reference);
        const std::string location = FileLocation(*reference);
        written += tag.substr(0, value->begin);
        const bool utf8 = kind == HtmlCharset::Utf8;
        // Quotes are written even where the value had none, since a path with a space would
        // otherwise break off there.
        written += "\"" + (utf8 ? location : ToNumericCharRefs(location)) + "\"";
        written += tag.substr(value->end);
    }
    return written;
}

void MhtPacker::PackFile(const std::string& path, std::string bytes) {
    // The path is recorded before its references are followed, so two pages that refer to each
    // other do not recurse without end.
    if (!packed_.insert(path).second) return;
    const std::string_view type = ContentType(path);
    std::vector<std::string> references;
    if (type == "text/html") {
        HtmlCharset kind = DetectHtmlCharsetOfText(bytes);
        if (kind == HtmlCharset::Iso2022Jp || kind == HtmlCharset::EucJp) {
            bytes = PageAsUtf8(bytes, kind);
            // `kind` must change together with the bytes, or RewriteReferences would decode the
            // references from the old character set.
            kind = HtmlCharset::Utf8;
        }
        bytes = RewriteReferences(bytes, platform::FolderOf(path), kind, references);
    }
    archive_ += kDelimiter;
    archive_ += "\r\nContent-Type: ";
    archive_ += type;
    archive_ += "\r\nContent-Transfer-Encoding: base64\r\nContent-Location: ";
    archive_ += EncodedLocation(FileLocation(path));
    archive_ += "\r\n\r\n";
    archive_ += Base64Lines(bytes);
    archive_ += "\r\n";
    // References wait until this file's part is complete, because the recursive calls append to
    // the same archive_.
    for (const std::string& reference : references) {
        if (std::optional<std::string> referenced = platform::ReadFileBytes(reference))
            PackFile(reference, std::move(*referenced));
    }
}

bool MhtPacker::Pack(const std::string& htmlPath, const std::string& mhtPath) {
    std::optional<std::string> page = platform::ReadFileBytes(htmlPath);
    if (!page) return false;
    const std::string path = platform::CanonicalPath(htmlPath);
    // Taken from the canonical path, since PackableReference compares canonical paths with it.
    // Resetting the other two members as well lets one object pack several pages in turn.
    root_ = std::string(platform::FolderOf(path));
    packed_.clear();
    archive_ = kHeader;
    PackFile(path, std::move(*page));
    archive_ += kDelimiter;
    // Two hyphens after the delimiter mark the end of the archive in MIME.
    archive_ += "--\r\n";
    return platform::WriteFileAtomically(mhtPath, archive_);
}
