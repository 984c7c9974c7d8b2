// Date-time values in the OLE automation form that the folder databases keep:
// days since 1899-12-30 00:00 as a double, the fraction being the time of day
// (for days before the epoch the fraction still counts forwards: -1.25 is
// 1899-12-29 06:00), with a null state. Valid from year 100 to 9999.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class OleDate {
public:
    // A null date.
    OleDate() = default;

    // The date for a stored value; null when it lies outside the valid range
    // or is not a number.
    static OleDate FromValue(double days);

    // The date for calendar parts; null for parts that name no real moment.
    static OleDate FromParts(const DateTimeParts& parts);

    // The current local time, to the second.
    static OleDate Now();
    // The local time of a moment, to the second.
    static OleDate FromLocalTime(std::time_t moment);

    bool isNull() const { return !value_; }

    // The stored value; 0 for a null date.
    double value() const { return value_.value_or(0.0); }

    // The calendar parts, rounded to the nearest second; nothing when null.
    std::optional<DateTimeParts> parts() const;

    // The date as yyyymmdd; 0 when null.
    std::int32_t ToYmd() const;

    friend bool operator==(const OleDate&, const OleDate&) = default;

private:
    explicit OleDate(double days) : value_(days) {}
    std::optional<double> value_;
};

}  // namespace platform
