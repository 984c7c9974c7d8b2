/*
 * Checks titles and extensions against byte limits and forbidden characters, and finds free names
 * by counting up a suffix. The validators return one integer that mixes negative codes, 0 and byte
 * positions, and CheckImportName turns it into a warning for the user. The unique-name functions
 * ask the database, and for items also a listing of the folder, until a candidate is free. They
 * create and reserve nothing: the name is free only as of the lookup.
 */
#include "import/import_names.h"

#include <unistd.h>

#include <algorithm>
#include <set>

#include "import/title_lookup.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "store/records.h"
#include "store/title_rule.h"

namespace {

// Written without its dot, because it also serves as an extension in item lookups; length sums
// must add the dot themselves.
constexpr std::string_view kTextFileExtension = "TXT";

// The 1-based position of the first forbidden character of `text`, or of
// its first byte that begins no UTF-8 character; 0 when there is none.
std::size_t FirstBadByte(std::string_view text) {
    // Steps by whole characters, so a trailing byte of a multi-byte character is never tested
    // alone. Positions still count bytes: a forbidden character after "aあ" is reported as 5, since
    // "あ" takes three.
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        const std::size_t length = platform::Utf8CharLength(text, pos);
        if (byte < 0x80 ? kTitleForbiddenFirst.find(text[pos]) != std::string_view::npos ||
                              kTitleForbiddenSecond.find(text[pos]) != std::string_view::npos
                        : length == 1)
            return pos + 1;
        pos += length;
    }
    return 0;
}

// The views point into the name that was split, so that name must outlive them. `hasDot` tells
// "a." from "a", both of which have an empty extension.
struct SplitName {
    std::string_view title;
    std::string_view extension;
    bool hasDot = false;
};

SplitName SplitAtLastDot(std::string_view name) {
    // "a.tar.gz" splits into "a.tar" and "gz"; ".txt" gives an empty title.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}, false};
    return {name.substr(0, dot), name.substr(dot + 1), true};
}

// The names of the folder's entries with ASCII letters made small.
std::set<std::string> LowerCaseNames(const std::string& folder) {
    std::set<std::string> names;
    // A folder that cannot be listed gives an empty set, so no file name counts as taken.
    if (const auto entries = platform::ListFolder(folder))
        for (const platform::FolderEntry& entry : *entries)
            names.insert(platform::ToLowerAscii(entry.name));
    return names;
}

bool StackExists(TitleLookup& db, const std::string& title) {
    std::int32_t found = 0;
    std::int32_t stackNo = 0;
    // A lookup that returns an error counts as not found, which also lets the numbering loops end.
    return db.FindStack(title, found, stackNo) == 0 && found != 0;
}

bool ItemExists(TitleLookup& db, std::string_view title, std::string_view extension) {
    std::int32_t found = 0;
    std::int32_t itemNo = 0;
    return db.FindItem(title, extension, found, itemNo) == 0 && found != 0;
}

}  // namespace

std::size_t FileNameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 both on an error and when there is no limit; either way the usual limit is
    // used.
    if (limit <= 0) return kFileNameLimit;
    return std::min(static_cast<std::size_t>(limit), kFileNameLimit);
}

int ValidateTitle(std::string_view title) {
    if (title.empty()) return kNameEmptyTitle;
    // Lengths are tested before characters, so an overlong title gives -2 even if it also holds a
    // forbidden character.
    if (title.size() > kTitleMaxBytes) return kNameTitleTooLong;
    return static_cast<int>(FirstBadByte(title));
}

// The first failing test decides the result. The attached text's name adds two dots and "TXT",
// five bytes: with a `nameLimit` of 143 and the extension "pdf", a title may take up to 135 bytes.
int ValidateTitleAndExt(std::string_view title, std::string_view extension, std::size_t nameLimit) {
    if (title.empty()) return kNameEmptyTitle;
    if (title.size() > kTitleMaxBytes) return kNameTitleTooLong;
    if (extension.empty()) return kNameEmptyExtension;
    if (extension.size() > kExtMaxBytes) return kNameExtensionTooLong;
    // title "." extension ".TXT"
    if (title.size() + extension.size() + 2 + kTextFileExtension.size() > nameLimit)
        return kNameTooLongForTextFile;
    if (const std::size_t at = FirstBadByte(title)) return static_cast<int>(at);
    // The offset keeps the two ranges apart, as title positions end at 200: a bad second byte of
    // the extension gives 1002.
    if (const std::size_t at = FirstBadByte(extension))
        return kNameExtensionPosition + static_cast<int>(at);
    return 0;
}

std::string PageSuffix(int page) {
    return "の" + std::to_string(page) + "頁目";
}

std::string UniqueSuffix(int number) {
    return "その" + std::to_string(number);
}

bool CheckImportName(std::string_view name, int pageCount, std::size_t nameLimit) {
    const SplitName split = SplitAtLastDot(name);
    // The last page has the longest number, so if its title fits, those of the earlier pages do
    // too. "の12頁目" adds 11 bytes.
    const std::string title =
        std::string(split.title) + (pageCount > 1 ? PageSuffix(pageCount) : std::string());
    const int result = ValidateTitleAndExt(title, split.extension, nameLimit);
    if (result == 0) return false;
    const std::string refused = "このファイルはインポートできません。";
    // A positive result may also mean a byte that is not UTF-8. Such a name must not get the
    // message about forbidden characters, so it drops to the last branch, as do an empty title and
    // a missing extension.
    if (result > 0 && platform::IsValidUtf8(name)) {
        platform::Warn("文書名に  " + std::string(kTitleForbiddenSecond) +
                           std::string(kTitleForbiddenFirst) + "  は使えません。\n" + refused,
                       {}, platform::Raise::MainWindow);
    } else if (result == kNameTitleTooLong || result == kNameTooLongForTextFile) {
        platform::Warn("ファイル名が長すぎます。\n" + refused, {}, platform::Raise::MainWindow);
    } else if (result == kNameExtensionTooLong) {
        platform::Warn("拡張子が長すぎます。\n" + refused, {}, platform::Raise::MainWindow);
    } else {
        platform::Warn("不正なファイル名です。\n" + refused + "\n" + std::string(name), {},
                       platform::Raise::MainWindow);
    }
    return true;
}

std::string MakeUniqueStackTitle(TitleLookup& db, std::string_view title) {
    std::string suffix;
    // The plain title is tried first. Each suffix replaces the one before, so "A" leads to "Aその2"
    // and then "Aその3".
    for (int n = 2; StackExists(db, std::string(title) + suffix); ++n)
        suffix = UniqueSuffix(n);
    return std::string(title) + suffix;
}

std::string MakeUniqueTitle(TitleLookup& db, std::string_view name) {
    const SplitName split = SplitAtLastDot(name);
    // Only the title is looked up; with a stack "report" present, "report.pdf" becomes
    // "reportその2.pdf".
    std::string unique = MakeUniqueStackTitle(db, split.title);
    if (split.hasDot) unique += "." + std::string(split.extension);
    return unique;
}

std::string MakeUniqueItemName(TitleLookup* db, int& counter, const std::string& folder,
                               std::string_view title, std::string_view suffix,
                               std::string_view extension) {
    // The folder is listed once and every candidate is compared with that listing.
    const std::set<std::string> names = LowerCaseNames(folder);
    const auto taken = [&](const std::string& candidate) {
        const std::string file = candidate + "." + std::string(extension);
        const std::string lower = platform::ToLowerAscii(file);
        if (names.contains(lower) || names.contains(lower + ".txt")) return true;
        // Without a database the folder alone decides. The second lookup finds an attached text,
        // whose item title is the full file name, such as "a.pdf".
        return db &&
               (ItemExists(*db, candidate, extension) || ItemExists(*db, file, kTextFileExtension));
    };
    std::string candidate = std::string(title) + std::string(suffix);
    while (taken(candidate)) {
        ++counter;
        // The caller's `suffix` serves only the first candidate and is dropped after a clash: with
        // `counter` at 1, the next try is title + "その2". A caller that passes the same counter
        // again continues from there.
        candidate = std::string(title) + UniqueSuffix(counter);
    }
    return candidate;
}
