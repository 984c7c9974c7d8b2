/*
 * Reads and edits INI files as a list of text lines. Each public call builds its own ProfileLines,
 * which loads the file anew, so nothing is cached between calls and a change is seen by the next
 * one. Lookups go from section header to key line to value, while edits change the list and then
 * write all of it back through Save. Lines that are neither header nor key, such as comments, stay
 * in the list and so survive an edit elsewhere.
 */
#include "platform/private_profile.h"

#include <algorithm>
#include <cstdlib>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/utf8.h"

namespace platform::profile {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Unquote(std::string_view value) {
    // The size test keeps a lone quote as it is. Only a matching outer pair goes: "a" in double
    // quotes gives a, while a value that opens with one kind of quote and closes with the other is
    // unchanged.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The lines of one profile file, parsed on demand.
class ProfileLines {
public:
    explicit ProfileLines(const std::string& file) : file_(file) {
        std::optional<std::string> bytes = ReadFileBytes(file);
        if (!bytes) {
            // A missing file reads as empty; one that exists but cannot be
            // read must not be replaced by a file holding only the change.
            unreadable_ = KindOf(file) != EntryKind::Missing;
            return;
        }
        std::string_view text = *bytes;
        // A byte order mark would otherwise hide a header on the first line. Save does not write
        // it back.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            // Without a further line break, end is npos and the rest of the text is the line. So
            // "a=1\r\nb=2" gives "a=1" and "b=2", and a final line break adds no empty line.
            std::string_view line = text.substr(0, end);
            if (line.ends_with('\r')) line.remove_suffix(1);
            lines_.emplace_back(line);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
    }

    // The section name when the line is a section header.
    static std::optional<std::string_view> SectionOf(std::string_view line) {
        // Text after the first "]" is ignored: " [ Main ] x" gives "Main". "[]" is a header too,
        // with an empty name, and so ends the section before it.
        line = Trim(line);
        if (line.size() < 2 || line.front() != '[') return std::nullopt;
        const std::size_t close = line.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        return Trim(line.substr(1, close - 1));
    }

    // The key name when the line is a key line.
    static std::optional<std::string_view> KeyOf(std::string_view line) {
        const std::size_t equals = line.find('=');
        // The header test comes first, so "[a=b]" opens a section and is not a key.
        if (equals == std::string_view::npos || SectionOf(line)) return std::nullopt;
        const std::string_view key = Trim(line.substr(0, equals));
        // A line such as ";x=1" is a comment, not a key named ";x".
        if (key.empty() || key.front() == ';') return std::nullopt;
        return key;
    }

    // Index of the first header of `section`, or the line count.
    std::size_t FindSection(std::string_view section) const {
        // The search stops at the first match, so a later section of the same name is not reached
        // by lookups or edits.
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const auto name = SectionOf(lines_[i]);
            if (name && EqualsIgnoreAsciiCase(*name, Trim(section))) return i;
        }
        return lines_.size();
    }

    // One past the last line of the section whose header is at `header`.
    std::size_t SectionEnd(std::size_t header) const {
        // The section runs to the next header, whatever its name, or to the end of the file.
        // `header` must be a real header index, so callers first rule out the line count that
        // FindSection gives for "not found".
        std::size_t end = header + 1;
        while (end < lines_.size() && !SectionOf(lines_[end]))
            ++end;
        return end;
    }

    // Index of the key's line within the section, or nothing.
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const {
        const std::size_t header = FindSection(section);
        if (header == lines_.size()) return std::nullopt;
        for (std::size_t i = header + 1; i < SectionEnd(header); ++i) {
            const auto name = KeyOf(lines_[i]);
            if (name && EqualsIgnoreAsciiCase(*name, Trim(key))) return i;
        }
        return std::nullopt;
    }

    std::string ValueAt(std::size_t index) const {
        const std::string_view line = lines_[index];
        // The first "=" splits the line, so the value may hold more of them: "k = a=b" gives
        // "a=b". The index must be that of a key line, as FindKey returns it. Blanks inside the
        // quotes survive, since trimming comes before unquoting.
        return std::string(Unquote(Trim(line.substr(line.find('=') + 1))));
    }

    bool SetKey(std::string_view section, std::string_view key, std::string_view value) {
        if (const auto index = FindKey(section, key)) {
            // The key keeps the spelling the file gives it.
            const std::string existing(*KeyOf(lines_[*index]));
            // The rest of the line is rebuilt: setting y on "Name = x" gives "Name=y", without the
            // blanks around the sign.
            lines_[*index] = existing + "=" + std::string(value);
            return Save();
        }
        std::size_t header = FindSection(section);
        if (header == lines_.size()) {
            // An empty line sets the new section off from the text before it, unless the file is
            // empty or already ends with a blank line.
            if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
            header = lines_.size();
            lines_.push_back("[" + std::string(Trim(section)) + "]");
        }
        std::size_t insertAt = SectionEnd(header);
        // Steps back over the blank lines that close the section. With "[A]", "x=1", "" and "[B]",
        // the end is 3 and the key goes in at 2, right below "x=1". The lower bound keeps it
        // beneath the header when the section has no keys.
        while (insertAt > header + 1 && Trim(lines_[insertAt - 1]).empty())
            --insertAt;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                      std::string(Trim(key)) + "=" + std::string(value));
        return Save();
    }

    bool EraseKey(std::string_view section, std::string_view key) {
        const auto index = FindKey(section, key);
        // A file that could not be read has no lines here, so a key that is not found proves
        // nothing and the call fails.
        if (!index) return !unreadable_;
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
        return Save();
    }

    bool EraseSection(std::string_view section) {
        const std::size_t header = FindSection(section);
        if (header == lines_.size()) return !unreadable_;
        // Takes the header and everything up to the next one, comments and blank lines included.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
        return Save();
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    bool Save() const {
        if (unreadable_) return false;
        std::string text;
        // Each line gets a bare LF, so the first change to a CR LF file converts all of it.
        for (const std::string& line : lines_)
            text += line + "\n";
        return WriteFileAtomically(file_, text);
    }

    std::string file_;
    std::vector<std::string> lines_;
    // Set when the file exists but could not be read; from then on Save refuses to write and the
    // erasing methods report failure.
    bool unreadable_ = false;
};

// A name fits on a profile line when it is valid UTF-8, not empty after
// trimming, and holds no line break; a key also holds no "=" and a section no
// "]".
bool IsWritableName(std::string_view name, char forbidden) {
    // A name with the forbidden character would read back cut short: section "a]b" as "a", key
    // "a=b" as "a".
    return IsValidUtf8(name) && !Trim(name).empty() &&
           name.find_first_of(std::string("\r\n") + forbidden) == std::string_view::npos;
}

}  // namespace

std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                      const std::string& file) {
    const ProfileLines profile(file);
    const auto index = profile.FindKey(section, key);
    return index ? profile.ValueAt(*index) : std::string(defaultValue);
}

int GetInt(std::string_view section, std::string_view key, int defaultValue,
           const std::string& file) {
    const ProfileLines profile(file);
    const auto index = profile.FindKey(section, key);
    if (!index) return defaultValue;
    const std::string value = profile.ValueAt(*index);
    // A present but empty value takes the default here, unlike in GetString. Text without digits,
    // such as "px", gives 0 instead, and "12px" gives 12.
    if (value.empty()) return defaultValue;
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                 const std::string& file) {
    // A line break in the value would start a new line in the file, which could then be read as a
    // header or another key.
    if (!IsWritableName(section, ']') || !IsWritableName(key, '=') ||
        value.find_first_of("\r\n") != std::string_view::npos) {
        return false;
    }
    return ProfileLines(file).SetKey(section, key, value);
}

bool DeleteKey(std::string_view section, std::string_view key, const std::string& file) {
    // The names need no check as in WriteString, since one that no line can hold is simply not
    // found.
    return ProfileLines(file).EraseKey(section, key);
}

bool DeleteSection(std::string_view section, const std::string& file) {
    return ProfileLines(file).EraseSection(section);
}

std::vector<std::string> SectionNames(const std::string& file) {
    const ProfileLines profile(file);
    std::vector<std::string> names;
    for (const std::string& line : profile.lines()) {
        // A section that is repeated in the file is listed once for each of its headers.
        if (const auto name = ProfileLines::SectionOf(line)) names.emplace_back(*name);
    }
    return names;
}

std::vector<std::string> KeyNames(std::string_view section, const std::string& file) {
    const ProfileLines profile(file);
    std::vector<std::string> names;
    const std::size_t header = profile.FindSection(section);
    // Tells a missing section from one without keys before SectionEnd is asked; both give an empty
    // list.
    if (header == profile.lines().size()) return names;
    for (std::size_t i = header + 1; i < profile.SectionEnd(header); ++i) {
        if (const auto name = ProfileLines::KeyOf(profile.lines()[i])) names.emplace_back(*name);
    }
    return names;
}

}  // namespace platform::profile
