/*
 * Composes the messages about a folder's database and shows them through the prompter, keeping no
 * state between calls. Most functions only inform; AskToUseBackup alone returns a decision, and
 * the restore itself is left to its caller. Folder and file names stand on the last line of the
 * warnings that carry them.
 */
#include "app/document/folder_db_notices.h"

#include "platform/prompter.h"
#include "store/engine_error.h"
#include "store/result_codes.h"

namespace {

constexpr std::string_view kUseBackup = "バックアップを使用しますか？";

// The line that says what stands in place of the database file.
std::string StateLine(DatabaseFileState state) {
    // The default covers Present: the file is there and not empty, yet the engine failed on it, so
    // it is described as damaged.
    switch (state) {
        case DatabaseFileState::Missing:
            return "データベースファイル (info.mdb) が見つかりません。";
        case DatabaseFileState::Folder:
            return "データベースファイル (info.mdb) の代わりに同じ名前のフォルダがあります。";
        case DatabaseFileState::Empty:
            return "データベースファイル (info.mdb) が空です。";
        default:
            return "データベースが壊れています。";
    }
}

}  // namespace

void TellDatabaseHeld(const std::string& folder) {
    platform::Warn(
        "このフォルダのデータベースは、ほかのプログラムが使用しています。\n"
        "そのプログラムを終了してから、もう一度選択してください。\n" +
        folder);
}

void TellDatabaseNotReadable(const std::string& file) {
    platform::Warn(
        "データベースファイルを読み込む権限がありません。\n"
        "ファイルのアクセス権を確認してください。\n"
        "データベースは変更していません。\n" +
        file);
}

bool AskToUseBackup(DatabaseFileState state, const FolderDbError& error) {
    // Only a file that is present has an engine failure to explain; for the other states the
    // question alone says what is wrong.
    if (state == DatabaseFileState::Present) {
        platform::Warn("DAO エラー コード  " + std::to_string(error.EngineErrorCode) +
                       "\nエラー内容         " + EngineCauseText(error.EngineErrorCode) + "\n");
    }
    const platform::PromptAnswer answer = platform::CurrentPrompter().ask(
        {StateLine(state) + "\n" + std::string(kUseBackup), "", platform::PromptIcon::Question},
        platform::PromptButtons::YesNo, platform::PromptAnswer::Yes);
    // Any answer other than Yes counts as a refusal.
    return answer == platform::PromptAnswer::Yes;
}

void TellBackupRestored(std::optional<std::int32_t> unlistedFiles, const std::string& asideName) {
    std::string text = "バックアップからデータベースを復元しました。";
    // A count of 0 is still reported; the line is left out only when the files could not be
    // counted.
    if (unlistedFiles) {
        text += "\nフォルダ内のファイルのうち、復元したデータベースに登録されていないものが " +
                std::to_string(*unlistedFiles) + " 個あります。";
    }
    if (!asideName.empty()) {
        text += "\n元のデータベースファイルは \"" + asideName + "\" という名前で残しています。";
    }
    platform::Inform(text);
}

void TellCompactionFailed(const std::string& folder, std::int32_t code,
                          const FolderDbError& error) {
    // The engine's code has a text to look up only when the engine failed; other failures bring
    // their own message.
    const std::string cause =
        code == fdb::kEngineError ? EngineCauseText(error.EngineErrorCode) : error.Message;
    platform::Warn(
        "データベースの最適化に失敗しました。\n"
        "バックアップ (info.bk) は更新せず、前回のまま残しています。\n"
        "原因: " +
        cause + "\n" + folder);
}
