/*
 * Converts between a date number yyyymmdd and the three texts a user edits. Reading is lenient, as
 * any text yields some number, so whether the result is a real date is a separate question for
 * IsValidDate. It and JoinDate both read through LeadingNumber, so the date checked is the date
 * joined.
 */
#include "panes/official_date.h"

#include <limits>

#include "platform/ole_date.h"
#include "platform/prompter.h"

int LeadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    // One sign at most is taken: "+-5" gives 0, since the second sign is no digit.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Far beyond any date part; kept from overflowing.
        if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

DateTexts SplitDate(std::int32_t date) {
    return {std::to_string(date / 10000), std::to_string(date / 100 % 100),
            std::to_string(date % 100)};
}

std::int32_t JoinDate(const DateTexts& texts) {
    // "2024", "3" and "1" give 20240000 + 300 + 1 = 20240301. Nothing is checked here: month 13 is
    // added like any other.
    const std::int64_t date = std::int64_t{LeadingNumber(texts.year)} * 10000 +
                              std::int64_t{LeadingNumber(texts.month)} * 100 +
                              LeadingNumber(texts.day);
    return static_cast<std::int32_t>(date);
}

bool IsValidDate(const DateTexts& texts) {
    const platform::DateTimeParts parts{.year = LeadingNumber(texts.year),
                                        .month = LeadingNumber(texts.month),
                                        .day = LeadingNumber(texts.day)};
    // Empty texts read as 0, and year 0 is no valid year, so a date left blank fails.
    return !platform::OleDate::FromParts(parts).isNull();
}

std::string DayText(std::int32_t date) {
    const DateTexts texts = SplitDate(date);
    return texts.year + "年" + texts.month + "月" + texts.day + "日";
}

void TellInvalidDate() {
    platform::Warn("日付が無効です。\n入力し直して下さい。", "登録情報の変更");
}
