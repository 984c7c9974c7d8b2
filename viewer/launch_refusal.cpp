/*
 * Decides whether a page's file may be handed to its desktop program, and turns each failure into
 * a message for the user. LaunchRefusal asks IsProgramFile first and calls the platform opener
 * only for files that are not programs. IsProgramFile combines the file's permissions, its name
 * and its MIME type, and one match is enough.
 */
#include "viewer/launch_refusal.h"

#include <sys/stat.h>

#include <QMimeDatabase>
#include <QString>
#include <algorithm>
#include <array>

#include "platform/open_with_associated_program.h"
#include "platform/utf8.h"

namespace viewer {

namespace {

// The types whose files run as programs.
constexpr std::array kProgramTypes = {
    "application/x-executable",  "application/x-sharedlib", "application/x-pie-executable",
    "application/x-shellscript", "application/x-desktop",   "application/x-ms-dos-executable",
    "application/x-msdownload",  "application/x-msi",
};

bool EndsWithDesktop(const std::string& path) {
    constexpr std::string_view kSuffix = ".desktop";
    // The length test must come first: for a shorter path the subtraction would wrap and substr
    // would throw. "a.DESKTOP" has 9 characters, so its last 8 are compared and match.
    return path.size() >= kSuffix.size() &&
           platform::EqualsIgnoreAsciiCase(
               std::string_view(path).substr(path.size() - kSuffix.size()), kSuffix);
}

bool HasProgramType(const std::string& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    return std::any_of(kProgramTypes.begin(), kProgramTypes.end(), [&type](const char* name) {
        // Also matches types derived from a listed one, not just the listed names.
        return type.inherits(QString::fromLatin1(name));
    });
}

}  // namespace

bool IsProgramFile(const std::string& path) {
    struct stat status {};
    // Directories carry execute bits too, hence the regular-file test. stat follows links, so a
    // link is judged by its target; if stat fails, the name and type still decide.
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) {
        return true;
    }
    return EndsWithDesktop(path) || HasProgramType(path);
}

std::optional<std::string> LaunchRefusal(const std::string& path) {
    if (IsProgramFile(path)) return "EXEファイルが無効です。";
    switch (platform::OpenWithAssociatedProgram(path)) {
        case platform::OpenOutcome::Started:
            return std::nullopt;
        case platform::OpenOutcome::NoProgramForType:
            return "割り当てられているアプリケーションがありません。";
        default:
            return "原因不明のエラーです。";
    }
}

}  // namespace viewer
