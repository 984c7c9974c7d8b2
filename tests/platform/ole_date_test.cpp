/*
 * Checks the conversion between calendar parts and a day count held as a double, running each
 * known pair both ways. Day 0 is 30 December 1899 and the fraction is the time of day. Moments
 * that do not exist, or that lie outside the years 100 to 9999, give a null date, which reads as
 * zero or as an empty optional.
 */
#include "platform/ole_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::DateTimeParts;
using platform::OleDate;

struct KnownDate {
    DateTimeParts parts;
    double value;
};

TEST(OleDateTest, KnownValues) {
    const KnownDate cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0},    {{1899, 12, 31, 0, 0, 0}, 1.0},
        {{1900, 1, 1, 0, 0, 0}, 2.0},      {{1899, 12, 30, 12, 0, 0}, 0.5},
        {{1899, 12, 29, 6, 0, 0}, -1.25},  // the time counts forwards before the epoch
        {{2000, 1, 1, 0, 0, 0}, 36526.0},  {{2026, 12, 17, 18, 0, 0}, 46373.75},
        {{100, 1, 1, 0, 0, 0}, -657434.0}, {{9999, 12, 31, 0, 0, 0}, 2958465.0},
    };
    for (const KnownDate& c : cases) {
        const OleDate date = OleDate::FromParts(c.parts);
        ASSERT_FALSE(date.isNull()) << c.value;
        EXPECT_DOUBLE_EQ(date.value(), c.value);
        // The way back starts from the table's value, not from `date`, so opposite errors in the
        // two directions cannot cancel out.
        const auto parts = OleDate::FromValue(c.value).parts();
        ASSERT_TRUE(parts) << c.value;
        EXPECT_EQ(parts->year, c.parts.year) << c.value;
        EXPECT_EQ(parts->month, c.parts.month) << c.value;
        EXPECT_EQ(parts->day, c.parts.day) << c.value;
        EXPECT_EQ(parts->hour, c.parts.hour) << c.value;
    }
}

TEST(OleDateTest, RoundsToTheSecondAcrossMidnight) {
    // 1e-9 of a day is about 0.00009 seconds, so rounding reaches 1.0 and must carry into the next
    // day. Cutting off the fraction would give 23:59:59 on the 30th.
    const auto parts = OleDate::FromValue(1.0 - 1e-9).parts();
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->day, 31);
    EXPECT_EQ(parts->hour, 0);
    const OleDate withSeconds = OleDate::FromParts({2024, 2, 29, 23, 59, 59});
    const auto back = withSeconds.parts();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->second, 59);
    EXPECT_EQ(withSeconds.ToYmd(), 20240229);
}

TEST(OleDateTest, NullForNoMomentAndOutOfRange) {
    EXPECT_TRUE(OleDate().isNull());
    // 30 December 1899 at midnight also has the value 0.0, so only isNull() tells it from a null
    // date.
    EXPECT_EQ(OleDate().value(), 0.0);
    EXPECT_EQ(OleDate().ToYmd(), 0);
    EXPECT_FALSE(OleDate().parts());
    EXPECT_TRUE(OleDate::FromParts({2023, 2, 29, 0, 0, 0}).isNull());
    EXPECT_TRUE(OleDate::FromParts({2024, 13, 1, 0, 0, 0}).isNull());
    EXPECT_TRUE(OleDate::FromParts({2024, 1, 1, 24, 0, 0}).isNull());
    EXPECT_TRUE(OleDate::FromParts({99, 12, 31, 0, 0, 0}).isNull());
    EXPECT_TRUE(OleDate::FromParts({10000, 1, 1, 0, 0, 0}).isNull());
    // The last and first valid days are 2958465 and -657434, so these two values lie one day
    // beyond each end.
    EXPECT_TRUE(OleDate::FromValue(2958466.0).isNull());
    EXPECT_TRUE(OleDate::FromValue(-657435.0).isNull());
    EXPECT_TRUE(OleDate::FromValue(std::nan("")).isNull());
    EXPECT_TRUE(OleDate::FromValue(std::numeric_limits<double>::infinity()).isNull());
}

TEST(OleDateTest, NowIsAValidDate) {
    const OleDate now = OleDate::Now();
    ASSERT_FALSE(now.isNull());
    EXPECT_GT(now.ToYmd(), 20200101);
}

}  // namespace
