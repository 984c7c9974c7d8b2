/*
 * Works out which files belong to a document's pages, copies them as one unit and removes files
 * again when asked. The sources and copies of a TransferredFiles run in parallel: entry i of one
 * belongs to entry i of the other. CopyAllOrNone walks these pairs through the replaceable
 * fileCopier, which the whole program shares, and undoes its work through RemoveFiles.
 */
#include "app/document/document_files.h"

#include <cstring>
#include <utility>

#include "platform/paths.h"
#include "platform/pending_file.h"
#include "platform/prompter.h"
#include "store/folder_files.h"
#include "store/item_entry.h"

namespace {

int CopyToNewFile(const std::string& source, const std::string& copy) {
    return platform::CopyToNewFile(source, copy);
}

FileCopier fileCopier = CopyToNewFile;

}  // namespace

void SetFileCopier(FileCopier copier) {
    // An empty function would throw when called, so the default takes its place and fileCopier can
    // be called at any time.
    fileCopier = copier ? std::move(copier) : CopyToNewFile;
}

std::vector<std::string> PageFileNames(const ItemInfo& page, std::string_view title) {
    ItemInfo named = page;
    named.Title = title;
    std::vector<std::string> names{ItemFileName(named)};
    // The attached text's name extends the whole file name: "plan.tif" with TextExt "txt" gives
    // "plan.tif.txt".
    if (!page.TextExt.empty()) names.push_back(names.front() + "." + page.TextExt);
    return names;
}

std::vector<std::string> PageFileNames(const ItemInfo& page) {
    return PageFileNames(page, page.Title);
}

TransferredFiles FilesBetween(const std::vector<ItemInfo>& pages, const std::string& source,
                              const std::string& target) {
    TransferredFiles files;
    for (const ItemInfo& page : pages) {
        for (const std::string& name : PageFileNames(page)) {
            files.sources.push_back(platform::JoinPath(source, name));
            files.copies.push_back(platform::JoinPath(target, name));
        }
    }
    return files;
}

std::optional<FileCopyFailure> CopyAllOrNone(const TransferredFiles& files) {
    for (std::size_t i = 0; i < files.sources.size(); ++i) {
        if (const int error = fileCopier(files.sources[i], files.copies[i])) {
            // Only the copies before i go: a failure at i = 2 removes copies 0 and 1. Path i is
            // left alone, since the copy may have failed because another file already has that
            // name.
            RemoveFiles({files.copies.begin(), files.copies.begin() + static_cast<long>(i)});
            return FileCopyFailure{files.copies[i], error};
        }
    }
    return std::nullopt;
}

void ReportCopyFailure(std::string_view headline, const FileCopyFailure& failure) {
    platform::Warn(
        std::string(headline) + "\n" + failure.copy + "\n(" + std::strerror(failure.error) + ")",
        {}, platform::Raise::MainWindow);
}

std::vector<std::string> RemoveFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> kept;
    for (const std::string& path : paths)
        if (DeleteFileForce(path) != kFileErrorNone) kept.push_back(path);
    return kept;
}

bool RemoveFilesTellingKept(const std::vector<std::string>& paths) {
    const std::vector<std::string> kept = RemoveFiles(paths);
    if (kept.empty()) return true;
    std::string text = "次のファイルを削除できませんでした。";
    for (const std::string& path : kept)
        text += "\n" + path;
    platform::Warn(text, {}, platform::Raise::MainWindow);
    return false;
}
