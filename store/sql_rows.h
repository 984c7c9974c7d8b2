// A snapshot: the rows of one query, copied out of the engine when the query
// ran, with a cursor over them. Later changes to the database are never seen
// through it, so an enumeration may stay open while the same connection
// writes. Getters read the current row; a null cell reads as 0, empty or a
// null date, and `IsNull` tells it apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole_date.h"
#include "store/sql_value.h"

class SqlRows {
public:
    SqlRows() = default;
    SqlRows(std::vector<std::string> columns, std::vector<std::vector<SqlValue>> rows);

    const std::vector<std::string>& columns() const { return columns_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

    // The index of a column by its name (ASCII case ignored); -1 when the
    // snapshot has no such column.
    int ColumnIndex(std::string_view name) const;

    // Moves to the first row; false (the cursor at the end) when there is none.
    bool MoveFirst();
    void MoveNext();
    bool IsEOF() const { return current_ >= rows_.size(); }

    // Cells of the current row, by column index or name. Reading past the end
    // or an unknown column gives a null cell.
    const SqlValue& Cell(int column) const;
    const SqlValue& Cell(std::string_view column) const { return Cell(ColumnIndex(column)); }

    template <typename Column>
    bool IsNull(Column column) const {
        return Cell(column).isNull();
    }
    template <typename Column>
    std::int32_t GetLong(Column column) const {
        return static_cast<std::int32_t>(Cell(column).toInt64());
    }
    template <typename Column>
    std::string GetText(Column column) const {
        return Cell(column).toText();
    }
    // A yes/no column: any value other than 0 is yes.
    template <typename Column>
    bool GetBool(Column column) const {
        return Cell(column).toInt64() != 0;
    }
    template <typename Column>
    platform::OleDate GetDate(Column column) const {
        const SqlValue& cell = Cell(column);
        return cell.isNull() ? platform::OleDate{} : platform::OleDate::FromValue(cell.toDouble());
    }
    template <typename Column>
    SqlBlob GetBinary(Column column) const {
        return Cell(column).toBlob();
    }

private:
    std::vector<std::string> columns_;
    std::vector<std::vector<SqlValue>> rows_;
    std::size_t current_ = 0;
};
