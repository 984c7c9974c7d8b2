// The dates of the property dialogs as the user types and reads them: an
// official date yyyymmdd split into year, month and day texts and joined
// back (leading digits only, as the C library's atoi reads them), the check
// that the three make a real calendar date, and a stored date as the
// dialogs show it ("2024年3月1日").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct DateTexts {
    std::string year;
    std::string month;
    std::string day;

    friend bool operator==(const DateTexts&, const DateTexts&) = default;
};

// The number the leading digits of `text` make, after blanks and one sign;
// 0 when there are none ("12abc" is 12, "abc" is 0).
int LeadingNumber(std::string_view text);

// yyyymmdd as plain decimal texts without leading zeros.
DateTexts SplitDate(std::int32_t date);
// year x 10000 + month x 100 + day of the texts' leading numbers.
std::int32_t JoinDate(const DateTexts& texts);

// True when the texts name a real calendar date in the years 100 to 9999.
bool IsValidDate(const DateTexts& texts);

// A stored date yyyymmdd as "%d年%d月%d日".
std::string DayText(std::int32_t date);

// Tells the user that a date typed is no date ("登録情報の変更").
void TellInvalidDate();
