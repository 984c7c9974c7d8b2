// The check of the date page's six fields before a search: which fields must
// be given together, the completion of a short year or a missing year or
// month, calendar validity and the order of start and end.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "search/relative_date_range.h"

namespace search {

// From year, month, day, then to year, month, day; "" is none (0).
using DateFields = std::array<std::string, 6>;

// The message for fields that may not be searched with, or nothing. For each
// side with a day, a year of 0 becomes today's year, a year below 100 one of
// the 1900s and a month of 0 today's month; these completions are written
// back into `fields` once the fields given fit together.
std::optional<std::string> DateFieldsError(DateFields& fields, CalendarDate today);

// The date of one side of checked fields (side 0 the start, 1 the end); all
// 0 when that side has no day.
CalendarDate FieldsDate(const DateFields& fields, int side);

}  // namespace search
