/*
 * Looks up the mail composer, starts it with the files attached and turns the launch outcome into
 * a result, with a message on failure. CheckMapiAvailable does the lookup alone; SendMailWithFiles
 * repeats it, so it does not depend on the check having been made.
 */
#include "ocr/mail_sending.h"

#include <filesystem>

#include "platform/program_launcher.h"
#include "platform/prompter.h"

namespace {

// A relative path is made absolute, so that no file name is taken for an
// option of the composer.
std::string FullPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // When the path cannot be made absolute it is passed on as given, without an exception.
    return error ? path : full.string();
}

}  // namespace

bool CheckMapiAvailable(const MailCommand& command) {
    if (!platform::FindProgram(command.program).empty()) return true;
    platform::Warn("MAPIがインストールされていません。");
    return false;
}

bool SendMailWithFiles(const std::vector<std::string>& paths, const MailCommand& command) {
    platform::OutsideCommand run{.program = platform::FindProgram(command.program),
                                 .timeout = command.timeout,
                                 .release = true};
    for (const std::string& path : paths) {
        // Each file gets its own option: two files give four arguments, option and path in turn.
        run.arguments.push_back("--attach");
        run.arguments.push_back(FullPath(path));
    }
    // An empty path means the lookup failed; it counts as NotStarted and RunProgram is not called.
    switch (run.program.empty() ? platform::LaunchOutcome::NotStarted : platform::RunProgram(run)) {
        case platform::LaunchOutcome::Succeeded:
        case platform::LaunchOutcome::Released:
            return true;
        case platform::LaunchOutcome::NotStarted:
            platform::Warn("MAPI32.DLL が見つかりません。\nMAPI をインストールして下さい。", {},
                           platform::Raise::MainWindow);
            return false;
        case platform::LaunchOutcome::Failed:
        case platform::LaunchOutcome::TimedOut:
            break;
    }
    platform::Warn("ﾒｰﾙの送信に失敗しました。", {}, platform::Raise::MainWindow);
    return false;
}
