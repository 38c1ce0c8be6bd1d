// The three header lines: a title, the column names closing with the value's
// name and unit, then site, time zone and datum. Readers skip the first two
// whatever they hold, so what is unusual there is noted, not refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::imeds {

inline constexpr int HEADER_LINE_COUNT = 3;

// Something unusual in a header line, and which line.
struct HeaderNote {
  int line = 0;
  std::string text;
  bool operator==(const HeaderNote& other) const {
    return line == other.line && text == other.text;
  }
};

struct Header {
  std::string title;  // first line without its '%'
  std::string label;  // words after the six time columns, e.g. "hs (m)"
  std::string site;   // the third line's words
  std::string time_zone;
  std::string datum;
  std::string fourth_word;  // of the third line, where one writer puts the unit
  int site_indent = 0;  // blanks before the site, as the writer indents lines
  // What readers skip but a writer should not write: a byte-order mark, a
  // comment line without '%', a third line of fewer or more than three words.
  std::vector<HeaderNote> unusual;
};

// Reads header line `number` (1 to 3). Returns false when the file cannot be
// IMEDS (a blank third line), with the reason in `problem`.
bool read_header_line(Header& header, int number, std::string_view line, std::string& problem);

}  // namespace tolvane::imeds
