/*
 * Works out the start of a date period counted back from a given today. ComputeRelativeDateRange
 * hands day counts to DaysBack, which goes through a serial day number, and month counts to
 * MonthsBack, which works on the month number. MonthsBack and the one-year case share DaysInMonth,
 * so that the day never passes the month's end.
 */
#include "search/relative_date_range.h"

#include <algorithm>
#include <chrono>

namespace search {
namespace {

CalendarDate DaysBack(CalendarDate today, int days) {
    using namespace std::chrono;
    // Subtracting on sys_days crosses month and year ends by itself: 2 March 2024 less 3 days is
    // 28 February.
    const year_month_day date{sys_days{year{today.year} / static_cast<unsigned>(today.month) /
                                       static_cast<unsigned>(today.day)} -
                              std::chrono::days{days}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

CalendarDate MonthsBack(CalendarDate today, int months) {
    int year = today.year;
    int month = today.month - months;
    // One wrap is enough for up to 12 months: February less 3 gives -1, then 11 of the year
    // before.
    if (month <= 0) {
        month += 12;
        --year;
    }
    return {year, month, DaysInMonth(year, month, today.day)};
}

}  // namespace

int DaysInMonth(int year, int month, int day) {
    // A month outside 1 to 12 has no last day, so the day passes through unchanged.
    if (month < 1 || month > 12) return day;
    const std::chrono::year_month_day_last end{std::chrono::year{year} /
                                               std::chrono::month(static_cast<unsigned>(month)) /
                                               std::chrono::last};
    return std::min(day, static_cast<int>(static_cast<unsigned>(end.day())));
}

DateRange ComputeRelativeDateRange(int period, CalendarDate today) {
    if (period == static_cast<int>(RelativePeriod::UserChosen)) return {};
    CalendarDate from;
    switch (static_cast<RelativePeriod>(period)) {
        case RelativePeriod::ThreeDays:
            from = DaysBack(today, 3);
            break;
        case RelativePeriod::OneWeek:
            from = DaysBack(today, 7);
            break;
        case RelativePeriod::OneMonth:
            from = MonthsBack(today, 1);
            break;
        case RelativePeriod::ThreeMonths:
            from = MonthsBack(today, 3);
            break;
        case RelativePeriod::SixMonths:
            from = MonthsBack(today, 6);
            break;
        case RelativePeriod::OneYear:
            from = {today.year - 1, today.month,
                    DaysInMonth(today.year - 1, today.month, today.day)};
            break;
        default:
            break;
    }
    return {from, today};
}

}  // namespace search
