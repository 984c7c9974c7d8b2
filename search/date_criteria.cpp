/*
 * Reads six text fields as two dates and decides whether they can bound a search. Each field
 * becomes a number, each side is tested for missing parts, completed and checked against the
 * calendar, and last the two sides are compared. DateFieldsError has to succeed first, because
 * FieldsDate takes the completed fields as they stand and reports no error.
 */
#include "search/date_criteria.h"

#include <chrono>
#include <tuple>

namespace search {
namespace {

const std::string kBadDate = "検索日付が不正です。\n入力し直してください。";
const std::string kStartAfterEnd =
    "検索開始日が検索終了日よりも新しくなっています。\n入力し直してください。";

// A field as a decimal number; empty is 0, anything but digits nothing.
std::optional<int> FieldNumber(const std::string& text) {
    if (text.empty()) return 0;
    // At most four digits are read, so the number stays within 9999 and cannot overflow.
    if (text.size() > 4) return std::nullopt;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool IsCalendarDate(CalendarDate date) {
    const std::chrono::year_month_day ymd{std::chrono::year{date.year},
                                          std::chrono::month(static_cast<unsigned>(date.month)),
                                          std::chrono::day(static_cast<unsigned>(date.day))};
    return date.year >= 100 && date.month >= 1 && date.day >= 1 && ymd.ok();
}

bool SideFitsTogether(const CalendarDate& side) {
    // A day alone, or a month and day, is enough, and an empty side passes. Year 2024 with day 5
    // but no month is refused.
    if (side.day == 0 && (side.year != 0 || side.month != 0)) return false;
    return !(side.year != 0 && side.month == 0);
}

// Completes a side with a day and writes it back into its three fields.
void CompleteSide(CalendarDate& side, DateFields& fields, int first, CalendarDate today) {
    if (side.year == 0) {
        side.year = today.year;
    } else if (side.year < 100) {
        side.year += 1900;
    }
    if (side.month == 0) side.month = today.month;
    fields[first] = std::to_string(side.year);
    fields[first + 1] = std::to_string(side.month);
}

}  // namespace

std::optional<std::string> DateFieldsError(DateFields& fields, CalendarDate today) {
    std::array<int, 6> numbers{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<int> number = FieldNumber(fields[i]);
        if (!number) return kBadDate;
        numbers[i] = *number;
    }
    CalendarDate sides[2] = {{numbers[0], numbers[1], numbers[2]},
                             {numbers[3], numbers[4], numbers[5]}};
    if (sides[0].day == 0 && sides[1].day == 0) return kBadDate;
    // This has to precede the completion, which would fill the missing month and hide the gap.
    if (!SideFitsTogether(sides[0]) || !SideFitsTogether(sides[1])) return kBadDate;
    for (int side = 0; side < 2; ++side) {
        // The completed texts stay in the fields even when a later check refuses the date.
        if (sides[side].day != 0) CompleteSide(sides[side], fields, side * 3, today);
    }
    for (const CalendarDate& side : sides) {
        if (side.day != 0 && !IsCalendarDate(side)) return kBadDate;
    }
    // The parameter is a reference because the tied tuple refers to its members after the lambda
    // returns. Equal dates pass.
    const auto key = [](const CalendarDate& d) { return std::tie(d.year, d.month, d.day); };
    if (sides[0].day != 0 && sides[1].day != 0 && key(sides[1]) < key(sides[0])) {
        return kStartAfterEnd;
    }
    return std::nullopt;
}

CalendarDate FieldsDate(const DateFields& fields, int side) {
    const int first = side * 3;
    const auto number = [&](int i) { return FieldNumber(fields[first + i]).value_or(0); };
    if (number(2) == 0) return {};
    return {number(0), number(1), number(2)};
}

}  // namespace search
