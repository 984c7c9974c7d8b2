#include "search/full_text_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "import/html_text.h"
#include "import/mime_unpacker.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "search/pdf_text.h"
#include "store/folder_files.h"
#include "store/item_entry.h"

namespace search {
namespace {

constexpr std::string_view kWorkFileName = "swork.TXT";
constexpr std::string_view kPartsFolderName = "parts";
constexpr std::string_view kPartExtension = ".htm";

// The engine's options the driver fixes: no hit text, the default kind
// anywhere.
constexpr int kNoHitText = 0;
constexpr int kHitTextLength = 128;
constexpr int kDefaultKindAnywhere = 3;

constexpr const char* kFolderTooLong = "DllPathが長すぎます。";
constexpr const char* kIgnoranceFailed = "SetSearchIgnoranceでのエラー";
constexpr const char* kParameterFailed = "SetSearchParameterでのエラーです。";
constexpr const char* kNoTerms = "String1パラメーターが設定されていません。:RegisterString";
constexpr const char* kRegisterFailed = "RegisterSearchStringでのエラー";

bool IsAnyOf(std::string_view extension, std::initializer_list<std::string_view> kinds) {
    return std::ranges::any_of(kinds, [&](std::string_view kind) {
        return platform::EqualsIgnoreAsciiCase(extension, kind);
    });
}

// A private folder (mode 0700); true when it is there as a real folder.
bool MakePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return platform::KindOf(folder) == platform::EntryKind::Folder;
}

// The number of a part "N.htm" the unpacker wrote; nothing for another name.
std::optional<unsigned long> PartNumber(std::string_view name) {
    if (!name.ends_with(kPartExtension)) return std::nullopt;
    const std::string_view digits = name.substr(0, name.size() - kPartExtension.size());
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

// The parts in `folder` in the order of their numbers: a folder listing has
// no order of its own.
std::vector<std::string> NumberedParts(const std::string& folder) {
    std::vector<std::pair<unsigned long, std::string>> parts;
    for (const platform::FolderEntry& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{}))
        if (const auto number = PartNumber(entry.name);
            number && entry.kind == platform::EntryKind::File)
            parts.emplace_back(*number, entry.name);
    std::ranges::sort(parts);
    std::vector<std::string> names;
    for (auto& part : parts)
        names.push_back(std::move(part.second));
    return names;
}

}  // namespace

std::string BuildSearchExpression(std::span<const std::string> terms, int matchKind) {
    std::string expression;
    for (const std::string& term : terms) {
        if (!expression.empty()) expression += " #or# ";
        switch (matchKind) {
            case kMatchWholeWord:
                expression += '"' + term + '"';
                break;
            case kMatchWordStart:
                expression += term + '*';
                break;
            case kMatchWordEnd:
                expression += '*' + term;
                break;
            case kMatchAnywhere:
                expression += '*' + term + '*';
                break;
            default:
                expression += term;
                break;
        }
    }
    return expression;
}

CFullTextSearch::CFullTextSearch(TextExtractorSetup extractor) : extractor_(std::move(extractor)) {}

// The folder may be as long as the system lets a path be.
bool CFullTextSearch::InitFulltextSearch(const std::string& workFolder) {
    if (workFolder.empty() || workFolder.size() >= PATH_MAX) return Fail(kFolderTooLong);
    workFile_ = platform::JoinPath(workFolder, kWorkFileName);
    const std::string parts = platform::JoinPath(workFolder, kPartsFolderName);
    partsFolder_ = MakePrivateFolder(parts) ? parts : std::string();
    engine_.InitFulltextSearch();
    if (!engine_.SetSearchIgnorance("\r") || !engine_.SetSearchIgnorance("\n"))
        return Fail(kIgnoranceFailed);
    return true;
}

bool CFullTextSearch::PostFulltextSearch() {
    engine_.PostFulltextSearch();
    return true;
}

bool CFullTextSearch::SetSearchParameter(int reserved, int foldWidth, int foldCase,
                                         int similarity) {
    if (!engine_.SetSearchParameter(reserved, kNoHitText, kHitTextLength, kDefaultKindAnywhere,
                                    foldWidth, foldCase, similarity))
        return Fail(kParameterFailed);
    return true;
}

bool CFullTextSearch::RegisterSearchString(int count, std::span<const std::string> terms,
                                           int matchKind) {
    if (count < 0) return Fail(kNoTerms);
    const std::size_t used = std::min(static_cast<std::size_t>(count), terms.size());
    if (!engine_.RegisterSearchString(BuildSearchExpression(terms.first(used), matchKind)))
        return Fail(kRegisterFailed);
    return true;
}

bool CFullTextSearch::DirectSearchFirst(const std::string& folderPath, const ItemInfo& item,
                                        int& hit) {
    const std::string file = platform::JoinPath(folderPath, ItemFileName(item));
    SearchHit record;
    hit = SearchItem(file, item, record) ? 1 : 0;
    engine_.PostSearch();
    return true;
}

// An image page's attached text wins; otherwise the item's level tells
// whether its file is text, is to be converted, or is not searched.
bool CFullTextSearch::SearchItem(const std::string& file, const ItemInfo& item, SearchHit& record) {
    if (item.ImageLevel == 1 && !item.TextExt.empty())
        return SearchTextFile(file + "." + item.TextExt, record);
    if (item.FullTextLevel == 3) return SearchTextFile(file, record);
    if (item.FullTextLevel == 1) return SearchExtractedText(file, item, record);
    return false;
}

// The work file is emptied before the conversion and every conversion's
// result is checked, so that an item whose text cannot be made is never
// searched in the text of the item before it.
bool CFullTextSearch::SearchExtractedText(const std::string& file, const ItemInfo& item,
                                          SearchHit& record) {
    DeleteFileForce(workFile_);
    const bool found = ExtractText(file, item) && engine_.DirectSearchFirst(workFile_, record);
    DeleteFileForce(workFile_);
    return found;
}

bool CFullTextSearch::ExtractText(const std::string& file, const ItemInfo& item) {
    const std::string_view extension = item.ItemExt;
    if (IsAnyOf(extension, {"MHT", "MHTML", "EML"})) return UnpackArchiveText(file);
    if (IsAnyOf(extension, {"HTML", "HTM"})) return ConvertHtmlToText(file, workFile_);
    if (IsAnyOf(extension, {"PDF"})) return ExtractPdfText(file, workFile_);
    return extractor_.Extract(file, extension, workFile_) == ExtractResult::Written;
}

// Each text part of the archive is turned into text in memory, and the
// texts are joined in the order of the parts.
bool CFullTextSearch::UnpackArchiveText(const std::string& file) {
    if (partsFolder_.empty() || !DeleteFolderContents(partsFolder_) ||
        !UnpackMhtFile(file, partsFolder_))
        return false;
    std::string text;
    for (const std::string& name : NumberedParts(partsFolder_)) {
        const std::optional<std::string> page =
            platform::ReadFileBytes(platform::JoinPath(partsFolder_, name));
        if (!page) return false;
        text += HtmlToText(*page);
    }
    return platform::WriteFileAtomically(workFile_, text);
}

// The engine reads UTF-8: a file that is not UTF-8 is read as CP932. The
// file is read once, and its bytes (or their UTF-8 text) are searched where
// they are.
bool CFullTextSearch::SearchTextFile(const std::string& textFile, SearchHit& record) {
    const platform::MappedFile mapped(textFile);
    if (mapped.error() != 0) return false;
    const std::string_view bytes(reinterpret_cast<const char*>(mapped.bytes().data()),
                                 mapped.bytes().size());
    if (platform::IsValidUtf8(bytes)) return engine_.DirectSearchText(bytes, textFile, record);
    const std::string text =
        platform::TextFromUnknownEncoding(bytes).value_or(platform::Cp932ToUtf8Lossy(bytes));
    return engine_.DirectSearchText(text, textFile, record);
}

bool CFullTextSearch::Fail(const char* error) {
    m_strError = error;
    return false;
}

}  // namespace search
