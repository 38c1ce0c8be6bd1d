// Data lines in their plainest forms, read at once: the same reading as
// record_line.h's (read_record_columns, split_words and read_record_words)
// for the lines that almost every file holds, and false for any other line,
// which is then read by those routines. The tests hold the two readings
// equal line by line.
#pragma once

#include <string_view>

#include "record_line.h"

namespace tolvane::imeds::detail {

// A line of DATA_LINE_WIDTH bytes in the converter's layout whose time fields
// are blanks then digits and whose value is blanks, an optional minus,
// digits, a point and the layout's decimals; every byte of it is a blank,
// a digit, a minus or the point.
bool read_plain_columns(std::string_view line, Record& out);

// A line of seven words parted by blanks and tabs: six integers of an
// optional minus and at most 18 digits, then a number of an optional minus
// and at most 15 digits with at most one point among them. `has_tab` tells
// whether a tab parts them; no other byte is on such a line.
bool read_plain_words(std::string_view line, Record& out, bool& has_tab);

}  // namespace tolvane::imeds::detail
