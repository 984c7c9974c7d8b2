/*
 * Builds import batches out of the numbered sections of a description file. ReadDescriptionCounts
 * gives the number of sections to ask for, and ReadDescribedDocument then reads one section, with
 * ReadPage joining and checking the names of each page. The lists of files, texts and titles grow
 * in step, so one index means the same page in all three. A single refused value drops the whole
 * document, not just its page.
 */
#include "import/outside/import_description.h"

#include "import/outside/outside_profile.h"
#include "platform/paths.h"
#include "store/title_rule.h"

namespace {

constexpr std::string_view kCommandSection = "Command";
// In bytes as they stand in the file, before any conversion; a longer value is refused, not cut.
constexpr std::size_t kValueLimit = 259;

std::optional<std::string> ReadValue(const std::string& section, const std::string& key,
                                     const std::string& description) {
    return ReadOutsideString(section, key, description, kValueLimit);
}

// The page file's name of page `j`, and its attached text's name in `text`.
std::optional<std::string> ReadPage(const std::string& section, int j,
                                    const std::string& description, std::string& text) {
    const std::string number = std::to_string(j);
    const auto title = ReadValue(section, "ItemTitle" + number, description);
    const auto ext = ReadValue(section, "ItemExt" + number, description);
    const auto attached = ReadValue(section, "ItemAttachedExt" + number, description);
    if (!title || !ext || !attached || !IsValidExtension(*ext, EmptyExtension::Refused) ||
        !IsValidExtension(*attached, EmptyExtension::Allowed)) {
        return std::nullopt;
    }
    // Title "p1", extension "BMP" and attached extension "TXT" give the file "p1.BMP" and the text
    // "p1.BMP.TXT".
    const std::string file = *title + "." + *ext;
    // The joined name is checked, so the length limit covers title and extension together. The
    // empty title needs its own test because ".BMP" would pass as a plain name.
    if (title->empty() || !IsPlainOutsideName(file)) return std::nullopt;
    text = attached->empty() ? std::string() : file + "." + *attached;
    if (!text.empty() && !IsPlainOutsideName(text)) return std::nullopt;
    return file;
}

}  // namespace

std::optional<DescriptionCounts> ReadDescriptionCounts(const std::string& description) {
    // A missing key reads as 0, so a file without this section yields zero documents rather than a
    // refusal.
    const auto documents =
        ReadOutsideCount(kCommandSection, "ImportObjCount", description, kMaxDescribedCount);
    const auto pages =
        ReadOutsideCount(kCommandSection, "ImportItemTotal", description, kMaxDescribedCount);
    if (!documents || !pages) return std::nullopt;
    return DescriptionCounts{*documents, *pages};
}

std::optional<ImportBatch> ReadDescribedDocument(const std::string& description, int n) {
    const std::string section = "ImportObj" + std::to_string(n);
    const auto count = ReadOutsideCount(section, "ItemCount", description, kMaxDescribedCount);
    const auto title = ReadValue(section, "StackTitle", description);
    if (!count || !title) return std::nullopt;
    ImportBatch document{
        *title, platform::WithTrailingSeparator(platform::FolderOf(description)), {}, {}, {}};
    for (int j = 1; j <= *count; ++j) {
        std::string text;
        const auto file = ReadPage(section, j, description, text);
        if (!file) return std::nullopt;
        document.files.push_back(*file);
        // Pushed even when empty, to keep the text list aligned with the files.
        document.texts.push_back(std::move(text));
        document.titles.push_back(*file);
    }
    return document;
}
