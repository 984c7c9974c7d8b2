/*
 * Checks the arithmetic that turns a search period and a given "today" into a first and a last
 * date. Month and year periods are compared with a table of literal dates, day periods with the
 * `date` command, and the limit on the day of the month with rows of its own. Dates are mostly
 * compared as text, so a failure shows both sides in readable form.
 */
#include "search/relative_date_range.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <cstdio>
#include <string>

namespace {

using search::CalendarDate;
using search::ComputeRelativeDateRange;
using search::RelativePeriod;

// A four-digit year gives ten characters and the terminator, which fit the buffer. The same form
// is what `date` is given and asked to print, so the two sides compare directly.
std::string Text(CalendarDate date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

struct PeriodCase {
    const char* name;
    CalendarDate today;
    RelativePeriod period;
    CalendarDate from;
};

class MonthAndYearPeriods : public testing::TestWithParam<PeriodCase> {};

TEST_P(MonthAndYearPeriods, StartOnTheLimitedDay) {
    const PeriodCase& row = GetParam();
    const auto range = ComputeRelativeDateRange(static_cast<int>(row.period), row.today);
    EXPECT_EQ(Text(range.from), Text(row.from));
    EXPECT_EQ(Text(range.to), Text(row.today));
}

// One month back from 2024-03-31 would be 31 February, so the day drops to 29; in 2023 it drops to
// 28. Three months back from January also takes a year off: 2024-01-15 gives 2023-10-15.
INSTANTIATE_TEST_SUITE_P(
    Dates, MonthAndYearPeriods,
    testing::Values(
        PeriodCase{"MarchEndLeapYear", {2024, 3, 31}, RelativePeriod::OneMonth, {2024, 2, 29}},
        PeriodCase{"MarchEndCommonYear", {2023, 3, 31}, RelativePeriod::OneMonth, {2023, 2, 28}},
        PeriodCase{"MayEndToApril", {2023, 5, 31}, RelativePeriod::OneMonth, {2023, 4, 30}},
        PeriodCase{
            "MidJanuaryThreeMonths", {2024, 1, 15}, RelativePeriod::ThreeMonths, {2023, 10, 15}},
        PeriodCase{"MarchThreeMonths", {2023, 3, 15}, RelativePeriod::ThreeMonths, {2022, 12, 15}},
        PeriodCase{"AugustEndSixMonths", {2024, 8, 31}, RelativePeriod::SixMonths, {2024, 2, 29}},
        PeriodCase{"JuneSixMonths", {2024, 6, 30}, RelativePeriod::SixMonths, {2023, 12, 30}},
        PeriodCase{"LeapDayOneYear", {2024, 2, 29}, RelativePeriod::OneYear, {2023, 2, 28}},
        PeriodCase{"OneYear", {2023, 7, 4}, RelativePeriod::OneYear, {2022, 7, 4}}),
    [](const testing::TestParamInfo<PeriodCase>& info) { return info.param.name; });

// GNU date counts whole days back the same way; it serves as the oracle for
// the day periods only (its month arithmetic overflows instead of limiting).
std::string GnuDateDaysBack(CalendarDate today, int days) {
    QProcess date;
    date.start("date", {"-d", QString::fromStdString(Text(today)) + QString(" -%1 days").arg(days),
                        "+%Y-%m-%d"});
    // This text is no date, so a missing or hanging command fails the comparison instead of
    // passing unnoticed.
    if (!date.waitForFinished(10000)) return "date failed";
    return QString::fromLatin1(date.readAllStandardOutput()).trimmed().toStdString();
}

TEST(DayPeriods, MatchGnuDateAcrossMonthAndYearEnds) {
    // The leap day matters here: three days before 2024-03-01 is 2024-02-27, while seven days
    // before 2025-01-06 is 2024-12-30.
    const CalendarDate todays[] = {{2024, 1, 2}, {2024, 3, 1},   {2023, 3, 2},
                                   {2025, 1, 6}, {2024, 12, 31}, {2000, 3, 3}};
    for (const CalendarDate today : todays) {
        for (const auto& [period, days] :
             {std::pair{RelativePeriod::ThreeDays, 3}, std::pair{RelativePeriod::OneWeek, 7}}) {
            const auto range = ComputeRelativeDateRange(static_cast<int>(period), today);
            EXPECT_EQ(Text(range.from), GnuDateDaysBack(today, days)) << Text(today);
            EXPECT_EQ(Text(range.to), Text(today));
        }
    }
}

TEST(UserChosenPeriod, GivesNoDates) {
    const auto range = ComputeRelativeDateRange(0, {2024, 5, 5});
    EXPECT_EQ(range.from, CalendarDate{});
    EXPECT_EQ(range.to, CalendarDate{});
    EXPECT_EQ(ComputeRelativeDateRange(9, {2024, 5, 5}).from, CalendarDate{});
}

TEST(DaysInMonth, LimitsTheDayToTheMonthLength) {
    struct Row {
        int year, month, day, limited;
    };
    // 1900 and 2100 divide by 100 but not by 400, so their February ends on the 28th; 2000 keeps
    // the 29th. The last row shows that a day within the month comes back unchanged: 12, not 28.
    const Row rows[] = {{1900, 2, 31, 28}, {2000, 2, 31, 29},  {2024, 2, 30, 29}, {2100, 2, 29, 28},
                        {2023, 4, 31, 30}, {2023, 12, 31, 31}, {2023, 2, 12, 12}};
    for (const Row& row : rows) {
        EXPECT_EQ(search::DaysInMonth(row.year, row.month, row.day), row.limited)
            << row.year << "-" << row.month;
    }
}

}  // namespace
