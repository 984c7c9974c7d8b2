/*
 * Wraps one encrypted SQLite connection, from opening and keying through statements and attached
 * files to nested transactions. Execute and Query run through a cache of prepared statements,
 * while scripts and the connection's own commands go straight to the engine. Failures are recorded
 * in error_ for the caller to read. Opened and attached files are also entered in a process-wide
 * register, which is consulted before a file is opened and given up on Close or Detach. The
 * transaction depth and the aborted flag tie Begin, Commit, Rollback and Execute together.
 */
#include "store/sql_connection.h"

#include <openssl/crypto.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/paths.h"
#include "store/database_use.h"
#include "store/japanese_collation.h"
#include "store/sql_fault.h"

namespace {

// Prepared statements kept per connection; beyond this many the cache starts
// again, which bounds it for callers that build many distinct statements.
constexpr std::size_t kStatementCacheSize = 64;

int CompareJapaneseCallback(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return CompareJapanese(
        std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(lengthA)),
        std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lengthB)));
}

// Names that pass go into SQL text unquoted, so just letters, digits and underscores are let
// through, with no digit first: "db1" passes, "1db" and "a b" do not.
bool IsIdentifier(std::string_view name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

bool Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    return std::visit(
               [&](const auto& held) {
                   using Held = std::decay_t<decltype(held)>;
                   if constexpr (std::is_same_v<Held, std::monostate>) {
                       return sqlite3_bind_null(statement, index);
                   } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                       return sqlite3_bind_int64(statement, index, held);
                   } else if constexpr (std::is_same_v<Held, double>) {
                       return sqlite3_bind_double(statement, index, held);
                   } else if constexpr (std::is_same_v<Held, std::string>) {
                       // SQLITE_STATIC makes the engine keep the pointer and copy nothing, so the
                       // parameters must outlive the stepping; Execute and Query clear the
                       // bindings before they return.
                       return sqlite3_bind_text(statement, index, held.data(),
                                                static_cast<int>(held.size()), SQLITE_STATIC);
                   } else {
                       return sqlite3_bind_blob(statement, index, held.data(),
                                                static_cast<int>(held.size()), SQLITE_STATIC);
                   }
               },
               value.storage()) == SQLITE_OK;
}

SqlValue ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return SqlValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT:
            return SqlValue(sqlite3_column_double(statement, column));
        // The text pointer is fetched before the byte count, the order the engine asks for, and
        // the count keeps embedded nulls in the string.
        case SQLITE_TEXT: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return SqlValue(std::string(
                text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
        }
        case SQLITE_BLOB: {
            const auto* bytes =
                static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
            return SqlValue(SqlBlob(bytes, bytes + sqlite3_column_bytes(statement, column)));
        }
        default:
            return SqlValue();
    }
}

// Pages of 4 KiB: a quarter of the engine's default count of pages, each of
// which costs a system call and a cipher set-up on every read and write.
// Applies to every database keyed after it, attached ones included.
void UseLargePages(sqlite3* db) {
    static const bool set = sqlite3_exec(db, "PRAGMA cipher_default_page_size = 4096", nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
    (void)set;
}

// The connection takes URIs (for read-only attachments), so a relative path
// that begins like one is handed over with "./" before it.
std::string EngineFileName(const std::string& path) {
    return path.starts_with("file:") ? "./" + path : path;
}

// The file as a URI the engine opens read-only: the absolute path with every
// byte outside the unreserved characters and "/" percent-encoded, so that
// "?", "#", "%" and the rest stay part of the name.
std::string ReadOnlyUri(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::string full = error ? path : absolute.string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : full) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            // High half first, then low: "?" is 0x3F and becomes "%3F", a space is 0x20 and
            // becomes "%20".
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri + "?mode=ro";
}

// Hands the key to the engine and wipes the text form it was given in.
int ApplyKey(sqlite3* db, std::string spec, const char* schema) {
    const int result = sqlite3_key_v2(db, schema, spec.data(), static_cast<int>(spec.size()));
    OPENSSL_cleanse(spec.data(), spec.size());
    return result;
}

}  // namespace

void SqlConnection::StatementCloser::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlConnection::SqlConnection() = default;

SqlConnection::~SqlConnection() {
    Close();
}

bool SqlConnection::Open(const std::string& path, const DatabaseKey& key, SqlOpenMode mode) {
    if (IsOpen()) return FailWith(SQLITE_MISUSE, "the connection is open already");
    if (IsDatabaseOpenInProcess(path)) {
        error_ = DatabaseLockedError();
        return false;
    }
    // The flags below carry SQLITE_OPEN_CREATE for every mode but ReadOnly, so this test is what
    // keeps a missing file from being created when Create was not asked for.
    if (mode != SqlOpenMode::Create && platform::KindOf(path) == platform::EntryKind::Missing) {
        return FailWith(SQLITE_CANTOPEN, "unable to open database file");
    }
    const int flags = SQLITE_OPEN_URI |
                      (mode == SqlOpenMode::ReadOnly ? SQLITE_OPEN_READONLY
                                                     : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(EngineFileName(path).c_str(), &db, flags, nullptr);
    // Stored even when opening failed: the engine usually hands out a handle then too, which holds
    // the error text and must be closed.
    db_ = db;
    if (opened != SQLITE_OK) {
        FailFromEngine();
        Close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 0);
    UseLargePages(db_);
    const std::string spec =
        mode == SqlOpenMode::Create ? key.NewFileSpec() : key.ExistingFileSpec();
    // Reading the schema proves the key; the lock taken by that read (and the
    // exclusive one of a writable connection) is kept until the connection
    // closes.
    const bool ready = ApplyKey(db_, spec, nullptr) == SQLITE_OK &&
                       sqlite3_create_collation_v2(db_, kJapaneseCollation, SQLITE_UTF8, nullptr,
                                                   CompareJapaneseCallback, nullptr) == SQLITE_OK &&
                       RunInternal("PRAGMA locking_mode = EXCLUSIVE") &&
                       RunInternal("SELECT count(*) FROM sqlite_master") &&
                       (IsReadOnly() || (RunInternal("BEGIN EXCLUSIVE") && RunInternal("COMMIT")));
    if (!ready) {
        Close();
        return false;
    }
    // Registered only after everything succeeded, so Close() on the failure paths above finds
    // path_ empty and unregisters nothing.
    path_ = RegisterOpenDatabase(path);
    return true;
}

void SqlConnection::Close() {
    if (!db_) return;
    // Statements go before the handle: with one still alive, sqlite3_close_v2 would keep the
    // connection, its file and its locks until the last was finalized.
    statements_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
    aborted_ = false;
    if (!path_.empty()) UnregisterOpenDatabase(path_);
    for (const auto& [alias, path] : attached_)
        UnregisterOpenDatabase(path);
    attached_.clear();
    path_.clear();
}

bool SqlConnection::IsReadOnly() const {
    return db_ == nullptr || sqlite3_db_readonly(db_, "main") != 0;
}

bool SqlConnection::Execute(std::string_view sql, const SqlParams& params) {
    if (aborted_) return FailAborted();
    if (ConsumeStatementFault()) return FailInjected();
    sqlite3_stmt* statement = Prepare(sql, params);
    if (!statement) return false;
    int stepped = SQLITE_ROW;
    while (stepped == SQLITE_ROW)
        stepped = sqlite3_step(statement);
    // Resetting ends the cached statement's run, so that it holds no lock and can run again; the
    // bindings are cleared because they point into params. A failed step's error survives, as
    // reset reports the same code again.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return stepped == SQLITE_DONE || FailFromEngine();
}

bool SqlConnection::ExecuteScript(std::string_view sql) {
    if (ConsumeStatementFault()) return FailInjected();
    // sqlite3_exec runs the statements of a script one after another, where Prepare() would
    // compile just the first.
    return RunInternal(std::string(sql));
}

bool SqlConnection::Query(std::string_view sql, const SqlParams& params, SqlRows& rows) {
    if (ConsumeStatementFault()) return FailInjected();
    sqlite3_stmt* statement = Prepare(sql, params);
    if (!statement) return false;
    const int columnCount = sqlite3_column_count(statement);
    std::vector<std::string> columns;
    for (int column = 0; column < columnCount; ++column) {
        columns.emplace_back(sqlite3_column_name(statement, column));
    }
    // Rows are gathered here first and handed over after the last step, so a failure halfway
    // leaves the caller's `rows` untouched.
    std::vector<std::vector<SqlValue>> values;
    int stepped = sqlite3_step(statement);
    for (; stepped == SQLITE_ROW; stepped = sqlite3_step(statement)) {
        std::vector<SqlValue>& row = values.emplace_back();
        row.reserve(static_cast<std::size_t>(columnCount));
        for (int column = 0; column < columnCount; ++column) {
            row.push_back(ColumnValue(statement, column));
        }
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (stepped != SQLITE_DONE) return FailFromEngine();
    rows = SqlRows(std::move(columns), std::move(values));
    return true;
}

std::int64_t SqlConnection::Changes() const {
    // Counts the rows of the last INSERT, UPDATE or DELETE to finish; other statements leave the
    // number as it was.
    return db_ ? sqlite3_changes(db_) : 0;
}

bool SqlConnection::Attach(const std::string& path, std::string_view alias,
                           const DatabaseKey& key) {
    const bool create = platform::KindOf(path) == platform::EntryKind::Missing;
    return AttachFile(path, path, alias, key, create);
}

bool SqlConnection::AttachReadOnly(const std::string& path, std::string_view alias,
                                   const DatabaseKey& key) {
    if (platform::KindOf(path) == platform::EntryKind::Missing) {
        return FailWith(SQLITE_CANTOPEN, "unable to open database file");
    }
    return AttachFile(path, ReadOnlyUri(path), alias, key, false);
}

bool SqlConnection::AttachFile(const std::string& path, const std::string& engineName,
                               std::string_view alias, const DatabaseKey& key, bool newFile) {
    if (!IsIdentifier(alias)) return FailWith(SQLITE_MISUSE, "not a database name");
    if (IsDatabaseOpenInProcess(path)) {
        error_ = DatabaseLockedError();
        return false;
    }
    std::string spec = newFile ? key.NewFileSpec() : key.ExistingFileSpec();
    const std::string sql = "ATTACH DATABASE ? AS " + std::string(alias) + " KEY ?";
    const bool attached = Execute(sql, {engineName, spec});
    OPENSSL_cleanse(spec.data(), spec.size());
    // The attached statement holds the key among its bindings: drop it.
    statements_.erase(sql);
    if (!attached) return false;
    attached_.emplace(std::string(alias), RegisterOpenDatabase(path));
    return true;
}

bool SqlConnection::Detach(std::string_view alias) {
    const auto entry = attached_.find(alias);
    if (entry == attached_.end()) return FailWith(SQLITE_MISUSE, "no such database");
    // The alias stored at attaching has passed IsIdentifier(). The entry goes only after the
    // engine has let go of the file, so a failed DETACH leaves it registered.
    if (!Execute("DETACH DATABASE " + entry->first)) return false;
    UnregisterOpenDatabase(entry->second);
    attached_.erase(entry);
    return true;
}

bool SqlConnection::Begin() {
    if (aborted_) return FailAborted();
    if (ConsumeStatementFault()) return FailInjected();
    // The outermost level is a real transaction and deeper ones are savepoints named by depth: a
    // third nested Begin() finds depth_ at 2 and runs "SAVEPOINT sp2".
    const bool begun =
        depth_ == 0 ? RunInternal("BEGIN") : RunInternal("SAVEPOINT sp" + std::to_string(depth_));
    if (begun) ++depth_;
    return begun;
}

bool SqlConnection::Commit() {
    if (depth_ == 0) return FailWith(SQLITE_MISUSE, "no transaction is active");
    if (aborted_) return FailAborted();
    if (ConsumeStatementFault()) return FailInjected();
    // Mirrors Begin(): at depth 3 it releases sp2, and only at depth 1 does COMMIT make the work
    // lasting. Released work is still undone if an outer level rolls back.
    const bool committed = depth_ == 1 ? RunInternal("COMMIT")
                                       : RunInternal("RELEASE sp" + std::to_string(depth_ - 1));
    // A failed commit leaves the depth alone, so the level is still open for Rollback().
    if (committed) --depth_;
    return committed;
}

void SqlConnection::Rollback() {
    if (depth_ == 0 || !db_) return;
    // Autocommit is back on although depth_ counts an open level: on some errors, a full disk or
    // an I/O error among them, the engine undoes the whole transaction unasked.
    if (sqlite3_get_autocommit(db_)) {
        // The engine has rolled the whole transaction back itself. The outer
        // levels still open are void: until they have rolled back too, no
        // statement may run outside them and commit on its own.
        --depth_;
        // Entered at depth 3, two levels remain and the flag is set; it stays so at depth 1 and is
        // cleared once the last level has rolled back.
        aborted_ = depth_ > 0;
        return;
    }
    // The commands below may overwrite error_ with a failure of their own; the caller needs the
    // one that led to the rollback.
    const EngineError kept = error_;
    --depth_;
    if (depth_ == 0) {
        RunInternal("ROLLBACK");
    } else {
        const std::string savepoint = "sp" + std::to_string(depth_);
        // ROLLBACK TO undoes the work but leaves the savepoint on the engine's stack; RELEASE
        // removes it, so the next Begin() can use the name again.
        RunInternal("ROLLBACK TO " + savepoint);
        RunInternal("RELEASE " + savepoint);
    }
    error_ = kept;
}

// The statement returned still belongs to the cache and is valid until its entry is erased or the
// cache cleared; callers reset it after use.
sqlite3_stmt* SqlConnection::Prepare(std::string_view sql, const SqlParams& params) {
    if (!db_) {
        FailWith(SQLITE_MISUSE, "the connection is closed");
        return nullptr;
    }
    const std::string key(sql);
    auto cached = statements_.find(key);
    if (cached == statements_.end()) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(db_, key.c_str(), static_cast<int>(key.size()), &prepared,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(prepared);
            FailFromEngine();
            return nullptr;
        }
        // The cache is emptied before the new statement goes in, which would otherwise be
        // finalized with the rest: the 65th distinct text leaves a cache of one.
        if (statements_.size() >= kStatementCacheSize) statements_.clear();
        cached = statements_.emplace(key, Statement(prepared)).first;
    }
    sqlite3_stmt* statement = cached->second.get();
    // The engine reads an unbound parameter as NULL without complaint, so a wrong count is refused
    // before anything is bound.
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) != params.size()) {
        FailWith(SQLITE_RANGE, "wrong number of parameters");
        return nullptr;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (!Bind(statement, static_cast<int>(i + 1), params[i])) {
            sqlite3_clear_bindings(statement);
            FailFromEngine();
            return nullptr;
        }
    }
    return statement;
}

bool SqlConnection::FailWith(int extendedCode, std::string description) {
    error_ = EngineErrorFromResult(extendedCode, std::move(description));
    return false;
}

bool SqlConnection::FailFromEngine() {
    // A null handle is what sqlite3_open_v2 leaves when it could not even allocate one, and then
    // there is no message to fetch.
    if (!db_) return FailWith(SQLITE_CANTOPEN, "unable to open database file");
    return FailWith(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

bool SqlConnection::FailInjected() {
    return FailWith(SQLITE_IOERR, "injected fault");
}

bool SqlConnection::FailAborted() {
    return FailWith(SQLITE_ABORT, "the transaction was rolled back");
}

// Uses up no injected fault and tests no aborted flag, so that Open() and Rollback() can run their
// own commands through it; the connection must be open.
bool SqlConnection::RunInternal(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ||
           FailFromEngine();
}
