// Data lines in their plainest forms, read at once: the same reading as
// record_line.h's (read_record_columns, split_words and read_record_words)
// for the lines that almost every file holds, and false for any other line,
// which is then read by those routines. The tests hold the two readings
// equal line by line.
#pragma once

#include <cstdint>
#include <string_view>

#include "layout.h"
#include "record_line.h"

namespace tolvane::imeds::detail {

// The time fields of the last lines read at once: each field's bytes (at
// most eight) and its number. A field as it was on the line before is not
// read again.
struct FieldMemo {
  std::uint64_t bytes[TIME_FIELD_COUNT] = {};  // none: no field's bytes are zeros
  std::int64_t time[TIME_FIELD_COUNT] = {};
};

// A line of DATA_LINE_WIDTH bytes in the converter's layout whose time fields
// are blanks then digits and whose value is blanks, an optional minus,
// digits, a point and the layout's decimals; every byte of it is a blank,
// a digit, a minus or the point.
bool read_plain_columns(std::string_view line, Record& out, FieldMemo& memo);

// A line of seven words parted by blanks and tabs: six integers of an
// optional minus and at most 18 digits, then a number of an optional minus
// and at most 15 digits with at most one point among them. `has_tab` tells
// whether a tab parts them; no other byte is on such a line.
bool read_plain_words(std::string_view line, Record& out, bool& has_tab, FieldMemo& memo);

}  // namespace tolvane::imeds::detail
