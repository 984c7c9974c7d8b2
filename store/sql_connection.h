// One connection to an encrypted database file, the project's thin layer over
// the engine's C interface. A connection holds its file exclusively while it
// is open (a second opener, in this process or another, is refused at once);
// it runs statements with bound parameters only, copies query results into
// snapshots, nests transactions (savepoints inside an outer transaction) and
// keeps the engine's last error. It never throws; failures answer false and
// leave `LastError`.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/database_key.h"
#include "store/engine_error.h"
#include "store/sql_rows.h"
#include "store/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

enum class SqlOpenMode {
    ReadWrite,  // an existing file; read-only when the file cannot be written
    ReadOnly,   // an existing file, never written
    Create,     // a new file, made with the key's salt, or an existing one
};

class SqlConnection {
public:
    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens the file with the key, checks that the key reads it, registers
    // the Japanese collation and takes the lock that keeps other connections
    // out: the exclusive lock for a writable connection, a shared one for a
    // read-only connection.
    bool Open(const std::string& path, const DatabaseKey& key, SqlOpenMode mode);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // True when the main database cannot be written.
    bool IsReadOnly() const;

    // Runs one statement to its end with the parameters bound in order.
    bool Execute(std::string_view sql, const SqlParams& params = {});
    // Runs statements without parameters, separated by semicolons (schema
    // scripts).
    bool ExecuteScript(std::string_view sql);
    // Runs one query and copies all its rows into `rows`.
    bool Query(std::string_view sql, const SqlParams& params, SqlRows& rows);
    // Rows changed by the latest INSERT, UPDATE or DELETE.
    std::int64_t Changes() const;

    // Attaches another database file under `alias` (letters, digits and
    // underscores) with the key; a missing file is made with the key's salt.
    bool Attach(const std::string& path, std::string_view alias, const DatabaseKey& key);
    // Attaches an existing database file under `alias` for reading only: the
    // engine is given the file as a URI with mode=ro (the path
    // percent-encoded), so a missing file is never made and every write
    // through the alias fails. Like `Attach` it refuses a file that a
    // connection of this process holds and registers the attached file until
    // `Detach` or `Close`. A file another process holds answers busy at once
    // (no busy wait), here or at the first read.
    bool AttachReadOnly(const std::string& path, std::string_view alias, const DatabaseKey& key);
    // Detaches either kind of attachment; no statement may be pending and no
    // transaction open.
    bool Detach(std::string_view alias);

    // Transactions: the outermost is a transaction of the connection, inner
    // ones are savepoints. Where the engine rolls the whole transaction back
    // on an error, every level still open fails its Begin, Commit and
    // statements until it has been rolled back. Use `SqlTransaction` rather
    // than these.
    bool Begin();
    bool Commit();
    void Rollback();
    int TransactionDepth() const { return depth_; }

    const EngineError& LastError() const { return error_; }

private:
    struct StatementCloser {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

    // A prepared statement for `sql`, with `params` bound; null on failure.
    sqlite3_stmt* Prepare(std::string_view sql, const SqlParams& params);
    bool FailWith(int extendedCode, std::string description);
    bool FailFromEngine();
    bool FailInjected();
    // The failure of a statement inside a transaction the engine rolled back.
    bool FailAborted();
    // Attaches `path`, named to the engine as `engineName`, with the key in
    // the form for a new file or an existing one.
    bool AttachFile(const std::string& path, const std::string& engineName, std::string_view alias,
                    const DatabaseKey& key, bool newFile);
    // Runs a statement the connection needs for itself (locks, savepoints).
    bool RunInternal(const std::string& sql);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, Statement> statements_;
    std::map<std::string, std::string, std::less<>> attached_;  // alias -> registered path
    int depth_ = 0;
    // Set while the engine's rollback of the transaction has left outer
    // levels open.
    bool aborted_ = false;
    EngineError error_;
};
