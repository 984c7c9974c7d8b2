/*
 * Turns the program's arguments into one CommandLineRequest, or into a message that refuses them.
 * ClassifyCommandLine looks first for a windowless start, then for the switches, and sends what is
 * left to FileImportRequest. Each request builder checks its argument, makes the path absolute or
 * keeps the bare description name, and spells the result again in double quotes, the form
 * IsWellFormedRequest reads. The functions share no state; a failure comes back in `error`, and
 * single unusable files come back in `refusedFiles`.
 */
#include "app/core/command_line.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/paths.h"
#include "platform/utf8.h"

namespace {

constexpr std::string_view kScanSwitch = "/Scanning";
constexpr std::string_view kMigrationSwitch = "/FB2.Import";
constexpr std::string_view kDescriptionSwitch = "/Import";

bool IsWindowlessSwitch(const std::string& argument) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return false;
    const std::string_view name = std::string_view(argument).substr(1);
    return platform::EqualsIgnoreAsciiCase(name, "Embedding") ||
           platform::EqualsIgnoreAsciiCase(name, "Automation");
}

bool IsBlank(const std::string& argument) {
    return argument.find_first_not_of(" \t") == std::string::npos;
}

// Escapes nothing, so the text must have passed IsQuotable; a double quote inside would end the
// item early for the reader of the command line.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// True for a text that can travel inside double quotes.
bool IsQuotable(std::string_view text) {
    return platform::IsValidUtf8(text) && text.find('"') == std::string_view::npos;
}

// The argument as an absolute, lexically tidied path; nothing when it
// cannot be one (a relative path without a working folder).
std::optional<std::string> AbsolutePath(const std::string& argument,
                                        std::string_view workingFolder) {
    const std::string joined =
        argument.starts_with('/') ? argument : platform::JoinPath(workingFolder, argument);
    // Works on the text alone: "/docs/x/../a.tif" becomes "/docs/a.tif" without touching the disk,
    // so the file need not exist and links are not resolved.
    std::string path = std::filesystem::path(joined).lexically_normal().string();
    if (!path.starts_with('/')) return std::nullopt;
    return path;
}

// The argument as an absolute path that can travel inside double quotes;
// nothing when it cannot be one.
std::optional<std::string> QuotablePath(const std::string& argument,
                                        std::string_view workingFolder) {
    std::optional<std::string> path = AbsolutePath(argument, workingFolder);
    // The test runs on the joined path, so for a relative argument a double quote or a broken byte
    // in the working folder counts too.
    if (!path || !IsQuotable(*path)) return std::nullopt;
    return path;
}

CommandLineRequest Refused(std::string message) {
    CommandLineRequest result;
    result.error = std::move(message);
    return result;
}

CommandLineRequest Request(RequestKind kind, std::string commandLine) {
    CommandLineRequest result;
    result.request = {kind, std::move(commandLine)};
    return result;
}

// The argument after the switch, when there is one.
std::optional<std::string> ArgumentAfter(const std::vector<std::string>& arguments,
                                         std::string_view switchName) {
    // The switch must be among the arguments: were it absent, `it` would be the end and `it + 1`
    // would step past it. ClassifyCommandLine asks Holds before it comes here.
    const auto it = std::find(arguments.begin(), arguments.end(), switchName);
    if (it + 1 == arguments.end() || IsBlank(*(it + 1))) return std::nullopt;
    return *(it + 1);
}

bool Holds(const std::vector<std::string>& arguments, std::string_view switchName) {
    return std::find(arguments.begin(), arguments.end(), switchName) != arguments.end();
}

CommandLineRequest MigrationRequest(const std::vector<std::string>& arguments,
                                    std::string_view workingFolder) {
    const auto list = ArgumentAfter(arguments, kMigrationSwitch);
    if (!list) return Refused("/FB2.Import の後に移行するリストファイルを指定して下さい。");
    const auto path = QuotablePath(*list, workingFolder);
    if (!path) return Refused(HandOverFailureMessage(RequestKind::Migration));
    if (platform::KindOf(*path) != platform::EntryKind::File) {
        return Refused("リストファイルが見つかりません。\n" + *path);
    }
    // The path travels absolute because IsWellFormedRequest takes no other: "list.txt" in
    // "/home/u" gives /FB2.Import "/home/u/list.txt".
    return Request(RequestKind::Migration, std::string(kMigrationSwitch) + " " + Quoted(*path));
}

CommandLineRequest DescriptionRequest(const std::vector<std::string>& arguments,
                                      std::string_view importFolder) {
    const auto name = ArgumentAfter(arguments, kDescriptionSwitch);
    if (!name) return Refused("/Import の後にインポート記述ファイルの名前を指定して下さい。");
    // This comes before the bare-name test, so a name that reaches the next message is valid UTF-8
    // and can be shown as it is. After it, only a "/" in the name, "." or ".." can still fail that
    // test.
    if (!IsQuotable(*name)) return Refused(HandOverFailureMessage(RequestKind::ImportDescription));
    if (!IsBareFileName(*name)) {
        return Refused("インポート記述ファイルはファイル名だけで指定して下さい。\n" + *name);
    }
    // The folder serves only to see that the file is there; the request carries the name alone.
    const std::string path = platform::JoinPath(importFolder, *name);
    if (platform::KindOf(path) != platform::EntryKind::File) {
        return Refused("インポート記述ファイルが見つかりません。\n" + path);
    }
    return Request(RequestKind::ImportDescription,
                   std::string(kDescriptionSwitch) + " " + Quoted(*name));
}

// Every file named becomes part of the request, but for a name that cannot
// travel in it (not UTF-8, or holding a double quote): that file alone is
// refused, and the others are imported.
CommandLineRequest FileImportRequest(const std::vector<std::string>& arguments,
                                     std::string_view workingFolder) {
    std::string commandLine;
    std::vector<std::string> refused;
    for (const std::string& argument : arguments) {
        if (IsBlank(argument)) continue;
        // An unknown option refuses the whole line, files already gathered included. A file whose
        // name begins with "-" can be named as "./-a.tif".
        if (argument.starts_with('-'))
            return Refused("「" + platform::EscapeInvalidUtf8(argument) +
                           "」は不明なオプションです。");
        const auto path = AbsolutePath(argument, workingFolder);
        if (!path) return Refused(HandOverFailureMessage(RequestKind::CommandLineImport));
        if (!IsQuotable(*path)) {
            // Kept with its raw bytes; UnusableFileNameMessage escapes them for display.
            refused.push_back(*path);
            continue;
        }
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += Quoted(*path);
    }
    // With nothing but blank or refused arguments the kind is None, which goes with an empty
    // command line; the refused names are still reported.
    CommandLineRequest result = Request(
        commandLine.empty() ? RequestKind::None : RequestKind::CommandLineImport, commandLine);
    result.refusedFiles = std::move(refused);
    return result;
}

}  // namespace

bool IsWindowlessStart(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), IsWindowlessSwitch);
}

CommandLineRequest ClassifyCommandLine(const std::vector<std::string>& arguments,
                                       std::string_view workingFolder,
                                       std::string_view importFolder) {
    // Tested first, so it wins over every other argument; the request keeps kind None.
    if (IsWindowlessStart(arguments)) {
        CommandLineRequest result;
        result.startWithoutWindow = true;
        return result;
    }
    if (Holds(arguments, kScanSwitch)) return Request(RequestKind::HotScan, "");
    if (Holds(arguments, kMigrationSwitch)) return MigrationRequest(arguments, workingFolder);
    // These comparisons are exact, so "/import" in lower case is no switch and goes on to be taken
    // as the path of a file.
    if (Holds(arguments, kDescriptionSwitch)) return DescriptionRequest(arguments, importFolder);
    return FileImportRequest(arguments, workingFolder);
}

std::string HandOverFailureMessage(RequestKind kind) {
    switch (kind) {
        case RequestKind::Migration:
            return "コンバートに失敗しました。";
        case RequestKind::ImportDescription:
        case RequestKind::CommandLineImport:
            return "インポートに失敗しました。";
        case RequestKind::HotScan:
            return "スキャンの要求を渡せませんでした。";
        case RequestKind::None:
            break;
    }
    return {};
}

std::string HandOverNoAnswerMessage(RequestKind kind) {
    if (kind == RequestKind::None) return {};
    // Both import kinds share the last word.
    const std::string work = kind == RequestKind::Migration ? "コンバート"
                             : kind == RequestKind::HotScan ? "スキャン"
                                                            : "インポート";
    return "起動中のプログラムからまだ応答がありません。\n" + work +
           "の要求は届いているため、プログラムが応答すると実行されることがあります。\n"
           "やり直す前に、" +
           work + "が行われたかどうかを確かめて下さい。";
}

std::string UnusableFileNameMessage(std::string_view path) {
    return "ファイル名が不正です。\nこのファイルはインポートできません。\n" +
           platform::EscapeInvalidUtf8(path);
}
