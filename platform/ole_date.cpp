/*
 * Converts between calendar parts and a signed day count in which the time of day is a fraction.
 * Both directions go through whole days since 1970-01-01, shifted by the epoch's own day number,
 * and work in integers except for the time. Input outside the range gives a null date, and null
 * passes on as no parts or as 0. Now goes through FromLocalTime and then FromParts, so it meets
 * the same checks.
 */
#include "platform/ole_date.h"

#include <cmath>
#include <ctime>

namespace platform {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March here, which puts the leap day at the end. January and February
    // therefore belong to the year before.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// This works out as -25569, so adding it to a value gives days since 1970-01-01. It must be
// defined before the two bounds, which are computed from it at start-up.
const std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30);
const double kMinimum = static_cast<double>(DaysFromCivil(100, 1, 1) - kEpochDays);
const double kMaximum = static_cast<double>(DaysFromCivil(10000, 1, 1) - kEpochDays);

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

OleDate OleDate::FromValue(double days) {
    // Before the epoch the whole days count backwards and the time forwards,
    // so the lower bound applies to the whole-day part.
    if (!std::isfinite(days) || std::trunc(days) < kMinimum || days >= kMaximum) return {};
    return OleDate(days);
}

OleDate OleDate::FromParts(const DateTimeParts& p) {
    // The month is tested before DaysInMonth uses it as a table index.
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > DaysInMonth(p.year, p.month) ||
        p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 ||
        p.second > 59 || p.year < 100 || p.year > 9999) {
        return {};
    }
    const double wholeDays =
        static_cast<double>(DaysFromCivil(p.year, p.month, p.day) - kEpochDays);
    const double time = (p.hour * 3600 + p.minute * 60 + p.second) / kSecondsPerDay;
    // The time moves the value away from zero on both sides: 06:00 on 1899-12-29 is day -1 and
    // becomes -1.25, while 06:00 on 1899-12-31 is day 1 and becomes 1.25.
    return OleDate(wholeDays >= 0 ? wholeDays + time : wholeDays - time);
}

OleDate OleDate::Now() {
    return FromLocalTime(std::time(nullptr));
}

OleDate OleDate::FromLocalTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return FromParts({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec});
}

std::optional<DateTimeParts> OleDate::parts() const {
    if (!value_) return std::nullopt;
    const double wholeDays = std::trunc(*value_);
    // The absolute value makes the fraction count forwards for negative days too. A value of
    // 1.999999 gives 86399.91 seconds, which rounds to 86400 and is carried below into day 2 at
    // 00:00:00.
    std::int64_t seconds = std::llround(std::fabs(*value_ - wholeDays) * kSecondsPerDay);
    std::int64_t days = static_cast<std::int64_t>(wholeDays);
    if (seconds >= 86400) {  // rounding reached the next day
        seconds -= 86400;
        days += 1;
    }
    DateTimeParts parts;
    CivilFromDays(days + kEpochDays, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

std::int32_t OleDate::ToYmd() const {
    const auto p = parts();
    return p ? p->year * 10000 + p->month * 100 + p->day : 0;
}

}  // namespace platform
