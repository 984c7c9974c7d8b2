/*
 * Walks the copied rows with an index that stops at the row count, where reads give a shared null
 * cell.
 */
#include "store/sql_rows.h"

#include "platform/utf8.h"

SqlRows::SqlRows(std::vector<std::string> columns, std::vector<std::vector<SqlValue>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

int SqlRows::ColumnIndex(std::string_view name) const {
    // When two columns share a name, the first one wins.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (platform::EqualsIgnoreAsciiCase(columns_[i], name)) return static_cast<int>(i);
    }
    return -1;
}

bool SqlRows::MoveFirst() {
    current_ = 0;
    return !rows_.empty();
}

void SqlRows::MoveNext() {
    if (current_ < rows_.size()) ++current_;
}

const SqlValue& SqlRows::Cell(int column) const {
    static const SqlValue kNull;
    // The -1 that ColumnIndex gives for an unknown name ends here as a null cell.
    if (IsEOF() || column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return kNull;
    return rows_[current_][static_cast<std::size_t>(column)];
}
