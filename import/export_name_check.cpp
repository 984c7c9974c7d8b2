/*
 * Judges a path typed for an export and words the refusal. The checks run in a fixed order and the
 * first to fail decides, so a path with several faults gets one message.
 */
#include "import/export_name_check.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "store/folder_files.h"

namespace {

// The longest file name the file systems take, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;

// A folder, or a link to one.
bool IsFolder(std::string_view path) {
    // With the error code, a path that cannot be looked up counts as no folder instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

// The limit counts bytes, not characters. A zero byte would end the path early in a system call,
// giving the file another name.
bool IsValidFileName(std::string_view name) {
    return name != "." && name != ".." && name.size() <= kMaxFileNameBytes &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

ExportNameVerdict CheckExportName(std::string_view typed, std::string_view extension) {
    ExportNameVerdict verdict{ExportNameCheck::Accepted, std::string(typed)};
    const auto refuse = [&verdict](ExportNameCheck check) {
        verdict.check = check;
        return verdict;
    };
    if (typed.empty()) return refuse(ExportNameCheck::EmptyName);
    if (!typed.starts_with('/')) return refuse(ExportNameCheck::NotFullPath);
    if (!IsFolder(platform::FolderOf(typed))) {
        return refuse(ExportNameCheck::MissingFolder);
    }
    const std::string_view typedName = platform::FileNameOf(typed);
    if (typedName.empty()) return refuse(ExportNameCheck::EmptyFileName);
    // With "pdf", "/tmp/plan" becomes "/tmp/plan.pdf", while "/tmp/plan.v2" stays as typed.
    if (typedName.find('.') == std::string_view::npos && !extension.empty()) {
        verdict.path += ".";
        verdict.path += extension;
    }
    // Taken from the completed path, so the added extension counts: a 252-byte name with ".pdf"
    // makes 256 bytes and is refused.
    const std::string_view name = platform::FileNameOf(verdict.path);
    if (IsReservedFileName(name)) return refuse(ExportNameCheck::ReservedName);
    if (!IsValidFileName(name)) return refuse(ExportNameCheck::InvalidName);
    // Any kind of entry already there refuses the name, not just a regular file.
    if (platform::KindOf(verdict.path) != platform::EntryKind::Missing) {
        return refuse(ExportNameCheck::Exists);
    }
    return verdict;
}

std::string ExportNameMessage(ExportNameCheck check) {
    switch (check) {
        case ExportNameCheck::EmptyName:
        case ExportNameCheck::EmptyFileName:
            return "ファイル名を入力して下さい。";
        case ExportNameCheck::NotFullPath:
            return "ファイル名はフルパスで入力して下さい。";
        case ExportNameCheck::MissingFolder:
            return "入力されたパスが存在しません。\n入力し直して下さい。";
        case ExportNameCheck::ReservedName:
            return "このファイル名は使用できません。";
        case ExportNameCheck::InvalidName:
            return "ファイル名が不正です。";
        case ExportNameCheck::Exists:
            return "入力されたファイル名はすでに存在します。\n入力し直して下さい。";
        case ExportNameCheck::Accepted:
            break;
    }
    return {};
}
