/*
 * Describes the search tables once as constants and uses that description both to create them and
 * to check an opened file. Creation turns each entry of kTables into SQL and runs the whole script
 * in one transaction; the check asks the engine for each table's columns and looks for the
 * described names. A column added to kTables therefore also makes files without it fail the check.
 */
#include "search/search_schema.h"

#include <span>
#include <string>

#include "store/sql_transaction.h"

namespace {

struct Column {
    std::string_view name;
    std::string_view definition;
};

struct Table {
    std::string_view name;
    std::span<const Column> columns;
    // The columns of the table's index, or none.
    std::string_view indexed;
};

// A searched folder's number is given by the search (1, 2, ... in walk
// order); its path has no trailing separator.
constexpr Column kFolderColumns[] = {
    {"FolderNo", "INTEGER NOT NULL PRIMARY KEY"},
    {"FolderPath", "TEXT NOT NULL"},
    {"Check", "INTEGER NOT NULL DEFAULT 0"},
};
constexpr Column kWorkColumns[] = {
    {"ItemNo", "INTEGER NOT NULL PRIMARY KEY"},
    {"HitFlag", "INTEGER NOT NULL DEFAULT 0"},
};
constexpr Column kHitItemColumns[] = {
    {"FolderNo", "INTEGER NOT NULL"},
    {"ItemNo", "INTEGER NOT NULL"},
};
constexpr Column kHitStackColumns[] = {
    {"FolderNo", "INTEGER NOT NULL"},
    {"StackNo", "INTEGER NOT NULL"},
};

// The hits are read and deleted folder by folder.
constexpr Table kTables[] = {
    {"FolderMST", kFolderColumns, ""},
    {"ItemWork", kWorkColumns, ""},
    {"HitItem", kHitItemColumns, "FolderNo, ItemNo"},
    {"HitStack", kHitStackColumns, "FolderNo, StackNo"},
};

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// ItemWork, which names no index, yields just its CREATE TABLE with two quoted columns; HitItem
// also yields an index called HitItem_FolderNo over FolderNo and ItemNo.
std::string TableStatements(const Table& table) {
    std::string sql = "CREATE TABLE " + std::string(table.name) + "(";
    for (const Column& column : table.columns) {
        // The first column is recognised by its address, so commas stand only between definitions.
        if (&column != table.columns.data()) sql += ", ";
        sql += Quoted(column.name) + " " + std::string(column.definition);
    }
    sql += ");\n";
    if (!table.indexed.empty()) {
        sql += "CREATE INDEX " + std::string(table.name) + "_FolderNo ON " +
               std::string(table.name) + "(" + std::string(table.indexed) + ");\n";
    }
    return sql;
}

bool HasColumns(SqlConnection& connection, const Table& table) {
    SqlRows rows;
    if (!connection.Query("PRAGMA main.table_info(" + std::string(table.name) + ")", {}, rows)) {
        return false;
    }
    for (const Column& column : table.columns) {
        bool found = false;
        for (rows.MoveFirst(); !rows.IsEOF() && !found; rows.MoveNext()) {
            found = rows.GetText("name") == column.name;
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace

bool CreateSearchSchema(SqlConnection& connection) {
    std::string script;
    for (const Table& table : kTables)
        script += TableStatements(table);
    SqlTransaction transaction(connection);
    // There is no IF NOT EXISTS in the script, so it fails on a database that already has one of
    // the tables, and Commit is then not reached.
    return transaction.Begin() && connection.ExecuteScript(script) && transaction.Commit();
}

bool HasSearchSchema(SqlConnection& connection) {
    for (const Table& table : kTables) {
        if (!HasColumns(connection, table)) return false;
    }
    return true;
}
