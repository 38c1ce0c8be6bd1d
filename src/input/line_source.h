// Internal to the reader: the bytes of one line as the source of the value
// syntax (value_syntax.h), for a line whose LF is known to lie ahead. The LF
// is a separator and a line end, so it stops every scan: no test for the
// end of the data is needed, which is what makes a whole line of values
// cheaper than the same values read one by one. It declines everything only
// the statement's own characters take (repeat counts, doubled delimiters,
// line ends inside quotes, an exclamation mark after them); a text's place
// is kept as where it begins and ends in the line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "real_conversion.h"
#include "value_syntax.h"

namespace tolvane::detail {

// Room for the significant digits a line's real may have: more are left to
// the statement's own characters.
inline constexpr std::size_t LINE_REAL_DIGITS = 19;

// KEEP_DIGITS: a real's significant digits are kept in `digit_room`
// (LINE_REAL_DIGITS + EXPONENT_ROOM bytes) for its conversion.
template <bool KEEP_DIGITS>
struct LineSource {
  const unsigned char* p;
  char* digit_room = nullptr;
  std::size_t digits_kept = 0;
  const unsigned char* text_begin_at = nullptr;
  const unsigned char* text_end_at = nullptr;

  int next() { return *p++; }
  int digits(int c, uint64_t& v) {
    v = add_digit(v, c);
    while (is_digit(*p)) v = add_digit(v, *p++);
    return *p++;
  }
  bool repeat(uint64_t) { return false; }
  void significant_digit(int c) {
    if constexpr (KEEP_DIGITS) {
      if (digits_kept < LINE_REAL_DIGITS) digit_room[digits_kept++] = static_cast<char>(c);
    }
  }
  void text_begin() { text_begin_at = p; }
  void text_begin_with(int) { text_begin_at = p - 1; }
  void text_char(int) {}
  int text_run(int) {
    while (!is_separator(*p)) ++p;
    return *p++;
  }
  int quoted_run(int delimiter) {
    while (*p != delimiter && !is_line_end(*p)) ++p;
    return *p++;
  }
  void text_end() { text_end_at = p - 1; }
  bool doubled_delimiter() { return false; }
  bool quoted_line_end() { return false; }
  bool mark_after_quotes(int) { return false; }

  // Where the separator after the value just scanned lies.
  const unsigned char* separator_at() const { return p - 1; }
};

}  // namespace tolvane::detail
