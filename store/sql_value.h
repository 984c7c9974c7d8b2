// One value that travels to or from the database engine: null, an integer, a
// real, text (UTF-8) or bytes. Parameters of statements and the cells of
// snapshots are both made of these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ole_date.h"

using SqlBlob = std::vector<std::uint8_t>;

class SqlValue {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string, SqlBlob>;

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int value) : value_(std::int64_t{value}) {}
    SqlValue(std::int64_t value) : value_(value) {}
    SqlValue(double value) : value_(value) {}
    SqlValue(const char* text) : value_(std::string(text)) {}
    SqlValue(std::string_view text) : value_(std::string(text)) {}
    SqlValue(std::string text) : value_(std::move(text)) {}
    SqlValue(SqlBlob bytes) : value_(std::move(bytes)) {}
    // A date is stored as its OLE automation value; a null date as null.
    SqlValue(const platform::OleDate& date);

    const Storage& storage() const { return value_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

    // The value as the engine would convert it: null gives 0 or empty.
    std::int64_t toInt64() const;
    double toDouble() const;
    std::string toText() const;
    SqlBlob toBlob() const;

    friend bool operator==(const SqlValue&, const SqlValue&) = default;

private:
    Storage value_;
};

using SqlParams = std::vector<SqlValue>;
