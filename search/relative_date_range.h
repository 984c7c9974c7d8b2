// The date page's relative periods: the first day of "the past three days",
// "the past month" and so on, counted back from a given today.
#pragma once

namespace search {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;  // all three 0: no date
    bool operator==(const CalendarDate&) const = default;
};

// The periods of the date page's list, in list order.
enum class RelativePeriod : int {
    UserChosen = 0,
    ThreeDays = 1,
    OneWeek = 2,
    OneMonth = 3,
    ThreeMonths = 4,
    SixMonths = 5,
    OneYear = 6,
};

struct DateRange {
    CalendarDate from;
    CalendarDate to;
};

// `day` limited to the length of `month` in `year` (leap years of the
// Gregorian calendar).
int DaysInMonth(int year, int month, int day);

// The period's first day and `today`. Days are counted back whole; months are
// counted back on the month number with the day limited to the month's
// length; a year back keeps day and month, 29 February becoming 28 February.
// Period 0 and unknown periods give no dates at all (both sides empty for 0,
// only the start for others).
DateRange ComputeRelativeDateRange(int period, CalendarDate today);

}  // namespace search
