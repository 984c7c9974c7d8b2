/*
 * Runs the check of a start and an end date typed as six text fields, and the reading of one side
 * as a calendar date. DateFieldsError both judges the fields and completes them in place, so a row
 * states the expected message and the fields as they stand afterwards. The current day is passed
 * in as 15 July 2026, which keeps the completed values the same whenever the tests run.
 */
#include "search/date_criteria.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using search::DateFields;

const std::string kBad = "検索日付が不正です。\n入力し直してください。";
const std::string kOrder =
    "検索開始日が検索終了日よりも新しくなっています。\n入力し直してください。";

// Both field lists run year, month, day of the start, then year, month, day of the end.
struct DateCase {
    const char* name;
    DateFields fields;
    std::string message;  // empty: accepted
    DateFields written;   // the fields afterwards
};

class DateFieldTable : public testing::TestWithParam<DateCase> {};

TEST_P(DateFieldTable, GivesMessageAndCompletedFields) {
    const DateCase& row = GetParam();
    // A copy, since the call writes into the fields and the row is const.
    DateFields fields = row.fields;
    EXPECT_EQ(search::DateFieldsError(fields, {2026, 7, 15}).value_or(""), row.message);
    EXPECT_EQ(fields, row.written);
}

// A lone day takes year and month from the given day, so "9" becomes 2026-7-9. Order is judged
// after completion: the end "20" turns into 2026-7-20, before the start 2026-8-1, and the
// completed fields stay although the row is refused. With kBad nothing is written: in
// ToMonthWithoutDay the start's lone "3" remains as typed. 2100 is no leap year, being divisible
// by 100 but not by 400.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateFieldTable,
    testing::Values(
        DateCase{"BothSides",
                 {"2024", "1", "31", "2024", "2", "29"},
                 "",
                 {"2024", "1", "31", "2024", "2", "29"}},
        DateCase{"NoDays", {"2024", "1", "", "", "", ""}, kBad, {"2024", "1", "", "", "", ""}},
        DateCase{"Nothing", {}, kBad, {}},
        DateCase{"FromYearWithoutMonth",
                 {"2024", "", "3", "", "", ""},
                 kBad,
                 {"2024", "", "3", "", "", ""}},
        DateCase{"ToMonthWithoutDay", {"", "", "3", "", "4", ""}, kBad, {"", "", "3", "", "4", ""}},
        DateCase{"ShortYearBecomes1900s",
                 {"5", "3", "1", "", "", ""},
                 "",
                 {"1905", "3", "1", "", "", ""}},
        DateCase{"DayOnlyTakesTodaysYearAndMonth",
                 {"", "", "", "", "", "9"},
                 "",
                 {"", "", "", "2026", "7", "9"}},
        DateCase{
            "NoSuchDay", {"2005", "2", "31", "", "", ""}, kBad, {"2005", "2", "31", "", "", ""}},
        DateCase{"CommonYearLeapDay",
                 {"", "", "", "2100", "2", "29"},
                 kBad,
                 {"", "", "", "2100", "2", "29"}},
        DateCase{"MonthThirteen",
                 {"2024", "13", "1", "", "", ""},
                 kBad,
                 {"2024", "13", "1", "", "", ""}},
        DateCase{"EndBeforeStart",
                 {"2024", "5", "2", "2024", "5", "1"},
                 kOrder,
                 {"2024", "5", "2", "2024", "5", "1"}},
        DateCase{"CompletedEndBeforeStart",
                 {"2026", "8", "1", "", "", "20"},
                 kOrder,
                 {"2026", "8", "1", "2026", "7", "20"}},
        DateCase{"SameDay",
                 {"2024", "5", "1", "2024", "5", "1"},
                 "",
                 {"2024", "5", "1", "2024", "5", "1"}},
        DateCase{
            "NotDigits", {"20a4", "5", "1", "", "", ""}, kBad, {"20a4", "5", "1", "", "", ""}}),
    [](const testing::TestParamInfo<DateCase>& info) { return info.param.name; });

TEST(FieldsDate, ReadsOneSide) {
    const DateFields fields = {"1905", "3", "1", "", "", ""};
    // Index 0 reads the start and 1 the end; a side with empty fields gives a default
    // CalendarDate.
    EXPECT_EQ(search::FieldsDate(fields, 0), (search::CalendarDate{1905, 3, 1}));
    EXPECT_EQ(search::FieldsDate(fields, 1), search::CalendarDate{});
}

}  // namespace
