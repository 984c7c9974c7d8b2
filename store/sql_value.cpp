/*
 * Converts a stored value by testing which alternative it holds, and falls back to 0 or empty when
 * none of the tested ones fits.
 */
#include "store/sql_value.h"

#include <charconv>

SqlValue::SqlValue(const platform::OleDate& date) {
    // A null date leaves the storage at its default, the empty alternative that isNull looks for.
    if (!date.isNull()) value_ = date.value();
}

std::int64_t SqlValue::toInt64() const {
    if (const auto* integer = std::get_if<std::int64_t>(&value_)) return *integer;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (const auto* real = std::get_if<double>(&value_)) return static_cast<std::int64_t>(*real);
    if (const auto* text = std::get_if<std::string>(&value_)) {
        // Parsing stops at the first character that is not a digit, so "12abc" gives 12; with no
        // leading number the 0 set here stays.
        std::int64_t parsed = 0;
        std::from_chars(text->data(), text->data() + text->size(), parsed);
        return parsed;
    }
    return 0;
}

double SqlValue::toDouble() const {
    if (const auto* real = std::get_if<double>(&value_)) return *real;
    return static_cast<double>(toInt64());
}

std::string SqlValue::toText() const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value_)) return std::to_string(*integer);
    if (const auto* bytes = std::get_if<SqlBlob>(&value_)) return {bytes->begin(), bytes->end()};
    if (const auto* real = std::get_if<double>(&value_)) return std::to_string(*real);
    return {};
}

SqlBlob SqlValue::toBlob() const {
    if (const auto* bytes = std::get_if<SqlBlob>(&value_)) return *bytes;
    if (const auto* text = std::get_if<std::string>(&value_)) return {text->begin(), text->end()};
    return {};
}
