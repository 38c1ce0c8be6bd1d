// What a line after the header is: a station line, a data line, a blank line
// or neither, told by its number of words and their forms as the usual
// readers tell them, with what was seen when it is neither.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plain_record_line.h"
#include "record_line.h"

namespace tolvane::imeds {

enum LineKind {
  LINE_STATION,
  LINE_RECORD,
  LINE_BLANK,
  LINE_UNREADABLE,
};

// A station line: an identifier (any words, or none) then two real numbers.
struct StationLine {
  std::string_view identifier;  // from its first word to the end of its last
  double latitude = 0;
  double longitude = 0;
  std::size_t words = 0;       // of the whole line
  bool integer_words = false;  // every word an integer, as in a cut data line
};

struct BodyLine {
  LineKind kind = LINE_UNREADABLE;
  bool in_columns = false;  // a data line in the converter's layout
  bool has_tab = false;     // a tab among the line's separators
  int control_column = 0;   // 1-based column of the first control byte, 0 if none
  Record record;            // LINE_RECORD
  StationLine station;      // LINE_STATION
  std::string unreadable;   // LINE_UNREADABLE: what was seen, in a few words
  // The time fields of the lines before, by columns and by words.
  detail::FieldMemo column_fields, word_fields;
};

// Reads one line (without its line end) after the three header lines.
// `words` is scratch space, kept by the caller to spare allocations.
inline void read_body_line(std::string_view line, BodyLine& out,
                           std::vector<std::string_view>& words);

// The first control byte of a line (below 0x20 but tab, or 0x7F), 0 if none.
int control_byte_column(std::string_view line);

namespace detail {

// read_body_line for every line: by the converter's columns, else by words.
// read_body_line takes the plainest data lines at once and hands it the rest.
void read_body_line_by_words(std::string_view line, BodyLine& out,
                             std::vector<std::string_view>& words);

}  // namespace detail

inline void read_body_line(std::string_view line, BodyLine& out,
                           std::vector<std::string_view>& words) {
  // Most lines are data lines in a plain form, read at once; such a line has
  // no control byte, and a tab only where its reading saw one.
  const bool columns = line.size() == static_cast<std::size_t>(DATA_LINE_WIDTH);
  bool has_tab = false;
  if (columns ? detail::read_plain_columns(line, out.record, out.column_fields)
              : detail::read_plain_words(line, out.record, has_tab, out.word_fields)) {
    out.kind = LINE_RECORD;
    out.in_columns = columns;
    out.has_tab = has_tab;
    out.control_column = 0;
    out.unreadable.clear();
    return;
  }
  detail::read_body_line_by_words(line, out, words);
}

}  // namespace tolvane::imeds
