#include "search/text_extractor.h"

#include <poll.h>

#include <array>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "import/capture_folder.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/utf8.h"

namespace search {
namespace {

// Word-processor files through the encoded text filter: the plain one writes
// "?" for every Japanese character when the locale is C. Spreadsheets refuse
// every text filter and are read as comma lists in UTF-8 (code 76).
constexpr std::string_view kWriterFilter = "txt:Text (encoded):UTF8";
constexpr std::string_view kCalcFilter = "csv:Text - txt - csv (StarCalc):44,34,76";

struct KindFilter {
    std::string_view extension;
    std::string_view filter;
};

constexpr std::array<KindFilter, 7> kFilters{{
    {"doc", kWriterFilter},
    {"docx", kWriterFilter},
    {"rtf", kWriterFilter},
    {"odt", kWriterFilter},
    {"xls", kCalcFilter},
    {"xlsx", kCalcFilter},
    {"ods", kCalcFilter},
}};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How long one wait for the suite's end lasts before the cancel check runs.
constexpr int kCancelCheckMilliseconds = 50;

// The one file the suite wrote into `folder`, read whole; nothing when it
// wrote none.
std::optional<std::string> WrittenFile(const std::string& folder) {
    for (const platform::FolderEntry& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{}))
        if (entry.kind == platform::EntryKind::File)
            return platform::ReadFileBytes(platform::JoinPath(folder, entry.name));
    return std::nullopt;
}

void WaitForEnd(const platform::OutsideProcess& process) {
    pollfd end{.fd = process.EndDescriptor(), .events = POLLIN, .revents = 0};
    if (end.fd >= 0)
        ::poll(&end, 1, kCancelCheckMilliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(kCancelCheckMilliseconds));
}

}  // namespace

TextExtractorSetup TextExtractorSetup::Installed() {
    TextExtractorSetup setup{.tools = CaptureTools::Installed(), .cancelled = {}};
    setup.tools.officeConverter = platform::FindProgram("soffice");
    return setup;
}

std::string_view TextFilterFor(std::string_view extension) {
    for (const KindFilter& kind : kFilters)
        if (platform::EqualsIgnoreAsciiCase(kind.extension, extension)) return kind.filter;
    return {};
}

TextExtractor::TextExtractor(TextExtractorSetup setup) : setup_(std::move(setup)) {}

ExtractResult TextExtractor::Extract(const std::string& document, std::string_view extension,
                                     const std::string& textPath) const {
    const std::string_view filter = TextFilterFor(extension);
    if (filter.empty()) return ExtractResult::UnknownKind;
    if (setup_.tools.officeConverter.empty() || setup_.tools.officeProfile.empty())
        return ExtractResult::NotInstalled;
    const CaptureFolder output(setup_.tools.tempDir);
    if (output.path().empty()) return ExtractResult::Failed;
    // An absolute path never begins with "-", so the suite cannot take a
    // file name for one of its options.
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(document, error).string();
    if (error) return ExtractResult::Failed;
    const ExtractResult ran = Run(OfficeConversion(setup_.tools, filter, output.path(), absolute));
    if (ran != ExtractResult::Written) return ran;
    std::optional<std::string> text = WrittenFile(output.path());
    if (!text) return ExtractResult::Failed;
    if (text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
    if (!platform::IsValidUtf8(*text) || !platform::WriteFileAtomically(textPath, *text))
        return ExtractResult::Failed;
    return ExtractResult::Written;
}

ExtractResult TextExtractor::Run(const platform::OutsideCommand& command) const {
    platform::OutsideProcess process;
    if (!process.Start(command)) return ExtractResult::Failed;
    while (process.Poll() == platform::OutsideState::Running) {
        if (setup_.cancelled && setup_.cancelled()) {
            process.Kill();
            return ExtractResult::Cancelled;
        }
        WaitForEnd(process);
    }
    if (process.State() == platform::OutsideState::TimedOut) return ExtractResult::TimedOut;
    return process.Succeeded() ? ExtractResult::Written : ExtractResult::Failed;
}

}  // namespace search
