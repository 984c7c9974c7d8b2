/*
 * Finds the folders to migrate and turns the page files of one folder into import batches.
 * ReadMigrationList takes folder paths from a list file, and ListFb2Documents reads one folder and
 * hands its file names to GroupFb2Pages. Grouping relies on sorted names: a page's text and image
 * are paired when they are neighbours, and neighbouring pages whose names differ only in their
 * final digits form one document.
 */
#include "import/outside/fb2_data.h"

#include <algorithm>

#include "import/outside/clean_title.h"
#include "import/outside/outside_profile.h"
#include "platform/paths.h"
#include "platform/private_profile.h"
#include "platform/utf8.h"

namespace {

constexpr std::string_view kListSection = "OCRFB";
constexpr std::string_view kListKeys[] = {"RegFolder", "FolderList", "SubFolders"};
constexpr std::size_t kListValueLimit = 65535;
constexpr std::string_view kTextSuffix = ".TXT";
constexpr std::string_view kImageSuffix = ".TXT.WRD";
constexpr std::string_view kImageTitleExt = ".BMP";

// Accepts absolute UTF-8 paths only and checks them part by part. Empty parts and "." pass, so
// "/a//b/" is accepted, while ".." is refused wherever it stands.
bool IsUsableFolderPath(std::string_view path) {
    if (!path.starts_with('/') || !platform::IsValidUtf8(path)) return false;
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part == "..") return false;
        if (!part.empty() && part != "." && !IsPlainOutsideName(part)) return false;
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    }
    return true;
}

// Empty pieces are dropped: "/a;;/b;" gives "/a" and "/b".
std::vector<std::string> SplitAtSemicolons(std::string_view value) {
    std::vector<std::string> pieces;
    while (!value.empty()) {
        const std::size_t end = value.find(';');
        const std::string_view piece = value.substr(0, end);
        if (!piece.empty()) pieces.emplace_back(piece);
        value.remove_prefix(end == std::string_view::npos ? value.size() : end + 1);
    }
    return pieces;
}

// `upper` serves for sorting and matching without case; `name` keeps the spelling needed to open
// the file.
struct PageName {
    std::string name;   // as the folder lists it
    std::string upper;  // ASCII letters upper-cased
    std::string stem;
    bool isText = false;
};

std::optional<PageName> AsPageName(const std::string& name) {
    PageName page{name, platform::ToUpperAscii(name), {}, false};
    if (page.upper.ends_with(kImageSuffix)) {
        page.stem = page.upper.substr(0, page.upper.size() - kImageSuffix.size());
    } else if (page.upper.ends_with(kTextSuffix)) {
        page.stem = page.upper.substr(0, page.upper.size() - kTextSuffix.size());
        page.isText = true;
    } else {
        return std::nullopt;
    }
    return page;
}

// Cuts the page number off: "DOC001" gives "DOC", "A1B2" gives "A1B", and a stem of digits alone
// gives an empty base.
std::string BaseOf(const std::string& stem) {
    const std::size_t lastNonDigit = stem.find_last_not_of("0123456789");
    return stem.substr(0, lastNonDigit == std::string::npos ? 0 : lastNonDigit + 1);
}

}  // namespace

std::vector<std::string> ReadMigrationList(const std::string& listFile) {
    std::vector<std::string> folders;
    if (platform::profile::SectionNames(listFile).empty()) return folders;
    for (const std::string_view key : kListKeys) {
        const std::optional<std::string> value =
            ReadOutsideString(kListSection, key, listFile, kListValueLimit);
        // A missing key is skipped and the others still count. Folders come in the order of the
        // keys, and one named twice is listed twice.
        if (!value) continue;
        for (std::string& piece : SplitAtSemicolons(*value)) {
            if (IsUsableFolderPath(piece)) folders.push_back(std::move(piece));
        }
    }
    return folders;
}

bool IsFb2DataFolder(const std::string& folder) {
    return platform::KindOf(platform::JoinPath(folder, "info.idd")) == platform::EntryKind::File &&
           platform::KindOf(platform::JoinPath(folder, "info.sig")) == platform::EntryKind::File;
}

// From "DOC001.TXT", "DOC001.TXT.WRD" and "DOC002.TXT" comes one document "DOC" with two items:
// the first has the image as its file, "DOC001.TXT" as its text and the title "DOC001.BMP"; the
// second has "DOC002.TXT" as its file and an empty text.
std::vector<ImportBatch> GroupFb2Pages(std::vector<std::string> names) {
    std::vector<PageName> pages;
    for (const std::string& name : names) {
        if (auto page = AsPageName(name)) pages.push_back(std::move(*page));
    }
    // A shorter name sorts before a longer one that begins with it, so a page's text comes ahead
    // of its image. Comparing `name` last fixes the order of names that differ only in case.
    std::sort(pages.begin(), pages.end(), [](const PageName& a, const PageName& b) {
        return a.upper != b.upper ? a.upper < b.upper : a.name < b.name;
    });

    std::vector<ImportBatch> documents;
    std::string currentBase;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageName& page = pages[i];
        std::string file = page.name;
        std::string text;
        std::string itemTitle =
            page.stem + (page.isText ? std::string(kTextSuffix) : std::string(kImageTitleExt));
        if (i + 1 < pages.size() && pages[i + 1].stem == page.stem && page.isText &&
            !pages[i + 1].isText) {
            file = pages[i + 1].name;
            text = page.name;
            itemTitle = page.stem + std::string(kImageTitleExt);
            // The image has been used up together with its text and must not become an item of its
            // own.
            ++i;
        }
        const std::string base = BaseOf(page.stem);
        // The first test is needed because currentBase starts out empty, which is also the base of
        // an all-digit stem.
        if (documents.empty() || base != currentBase) {
            documents.push_back({base.empty() ? std::string(kNonTitle) : base, {}, {}, {}, {}});
            currentBase = base;
        }
        // The three lists grow together, so one index means the same item in each.
        documents.back().files.push_back(std::move(file));
        documents.back().texts.push_back(std::move(text));
        documents.back().titles.push_back(std::move(itemTitle));
    }
    return documents;
}

std::optional<std::vector<ImportBatch>> ListFb2Documents(const std::string& folder) {
    const auto entries = platform::ListFolder(folder);
    // A folder that cannot be listed gives nothing, while one without page files gives an empty
    // list.
    if (!entries) return std::nullopt;
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : *entries) {
        if (entry.kind == platform::EntryKind::File) names.push_back(entry.name);
    }
    std::vector<ImportBatch> documents = GroupFb2Pages(std::move(names));
    // GroupFb2Pages sees bare names only, so the folder is added to the batches here.
    for (ImportBatch& document : documents)
        document.sourceFolder = platform::WithTrailingSeparator(folder);
    return documents;
}
