#include "search/search_database_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/paths.h"
#include "platform/prompter.h"
#include "search/search_schema.h"
#include "store/database_use.h"
#include "store/folder_database_file.h"
#include "store/folder_db_key.h"
#include "store/known_folders.h"

namespace {

std::string TemplatePath() {
    return platform::JoinPath(platform::JoinPath(ProgramFolder(), "db"), kSearchDatabaseFile);
}

// What a failed file operation's error number means, in the user's words.
std::string SystemCause(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return "ファイルを書き込む権限がありません。";
        case ENOSPC:
        case EDQUOT:
            return "ディスクの空き容量が足りません。";
        case ENOENT:
        case ENOTDIR:
            return "フォルダがありません。";
        default:
            return "ファイルの操作に失敗しました (エラー番号 " + std::to_string(error) + ")。";
    }
}

SearchDatabaseOpening Failed(std::string_view what, const std::string& path,
                             const std::string& cause) {
    return {.outcome = SearchDatabaseOutcome::Failed,
            .reason = std::string(what) + "\n" + path + "\n" + cause};
}

SearchDatabaseOpening CannotOpen(const std::string& path, const std::string& cause) {
    return Failed("検索データベースを開けません。", path, cause);
}

SearchDatabaseOpening CannotMake(const std::string& path, const std::string& cause) {
    return Failed("検索データベースを作成できません。", path, cause);
}

enum class Check { Usable, NotSearchDatabase, Refused };

// Opens the file and checks that it is a writable search database. Only a
// usable file leaves the connection open; `refusal` says why a file that
// must not be replaced cannot be used.
Check OpenChecked(const std::string& path, SqlConnection& connection, std::string& refusal) {
    if (IsJetDatabaseFile(path)) return Check::NotSearchDatabase;
    // The file keeps a log beside it, which a file that cannot be written
    // cannot be read with: such a file is refused before the engine reads it.
    const int writable = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (writable < 0) {
        refusal = SystemCause(errno);
        return Check::Refused;
    }
    ::close(writable);
    if (!connection.Open(path, FolderDbKey(), SqlOpenMode::ReadWrite)) {
        if (!IsBusyError(connection.LastError())) return Check::NotSearchDatabase;
        refusal = EngineCauseText(connection.LastError().Code);
        return Check::Refused;
    }
    if (!HasSearchSchema(connection)) {
        connection.Close();
        return Check::NotSearchDatabase;
    }
    if (connection.IsReadOnly()) {
        connection.Close();
        refusal = SystemCause(EACCES);
        return Check::Refused;
    }
    // A run commits once per folder: with the log, a commit costs no wait
    // for the disk, and a crash loses at most the last commits, never the
    // file's consistency. Without it the file works as before.
    connection.ExecuteScript("PRAGMA main.journal_mode = WAL; PRAGMA main.synchronous = NORMAL");
    return Check::Usable;
}

void TellMovedAside(const std::string& asideName) {
    platform::Warn("検索データベース「" + std::string(kSearchDatabaseFile) +
                   "」が読み込めないため、「" + asideName +
                   "」に名前を変えて残し、新しく作成しました。");
}

}  // namespace

std::string SearchDatabasePath(const std::string& rootFolder) {
    return platform::JoinPath(rootFolder, kSearchDatabaseFile);
}

SearchDatabaseOpening OpenSearchDatabase(const std::string& rootFolder, SqlConnection& connection) {
    const std::string path = SearchDatabasePath(rootFolder);
    if (platform::KindOf(rootFolder) != platform::EntryKind::Folder) {
        return CannotMake(path, SystemCause(ENOENT));
    }
    if (IsDatabaseInUse(path)) return CannotOpen(path, EngineCauseText(DatabaseLockedError().Code));
    const DatabaseFileState state = DatabaseFileStateOf(path);
    if (state == DatabaseFileState::NoPermission) return CannotOpen(path, SystemCause(EACCES));
    if (state == DatabaseFileState::Present) {
        std::string refusal;
        const Check check = OpenChecked(path, connection, refusal);
        if (check == Check::Usable) return {.outcome = SearchDatabaseOutcome::Opened};
        if (check == Check::Refused) return CannotOpen(path, refusal);
    }
    std::string asideName;
    if (state != DatabaseFileState::Missing) {
        const int error = MoveFileAside(path, &asideName);
        if (error != 0) return CannotOpen(path, SystemCause(error));
    }
    // A log left beside the name belongs to another file: the engine would
    // play it into the copy.
    const std::string log = path + "-wal";
    if (platform::KindOf(log) != platform::EntryKind::Missing) {
        if (const int error = MoveFileAside(log); error != 0) {
            return CannotMake(path, SystemCause(error));
        }
    }
    const std::string source = TemplatePath();
    if (platform::KindOf(source) != platform::EntryKind::File) {
        return CannotMake(path, "ひな形「" + source + "」がありません。");
    }
    if (const int error = ReplaceDatabaseFile(source, path); error != 0) {
        return CannotMake(path, SystemCause(error));
    }
    std::string refusal;
    if (OpenChecked(path, connection, refusal) != Check::Usable) {
        return CannotMake(path,
                          refusal.empty() ? EngineCauseText(connection.LastError().Code) : refusal);
    }
    if (asideName.empty()) return {.outcome = SearchDatabaseOutcome::Created};
    TellMovedAside(asideName);
    return {.outcome = SearchDatabaseOutcome::Replaced, .asideName = asideName};
}
