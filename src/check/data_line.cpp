/*
 * Parses one data line in either of two ways that fill the same DataLine. The column reader slices
 * the line at fixed offsets and accepts only the exact layout, while the word reader takes the
 * output of split_words and is freer about widths and number forms. Both record asterisk fields as
 * bits and leave the number itself untouched there, so a caller must look at asterisk_fields and
 * shape before using time or value. After a false return the DataLine may be partly overwritten.
 */
#include "check/data_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tolvane_check::detail {
namespace {

bool all_asterisks(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c != '*') return false;
  }
  return true;
}

// One right-aligned integer field of 6 columns, or six asterisks.
bool read_integer_field(const char* field, std::int64_t& value, bool& asterisks) {
  int i = 0;
  while (i < 6 && field[i] == ' ') ++i;
  if (i == 6) return false;
  asterisks = field[i] == '*';
  // Asterisks count only when they fill all six columns; a blank before them or another character
  // among them rejects the field.
  if (asterisks) return i == 0 && all_asterisks(std::string_view(field, 6));
  const bool negative = field[i] == '-';
  if (negative && ++i == 6) return false;
  std::int64_t magnitude = 0;
  for (; i < 6; ++i) {
    // Unsigned arithmetic turns characters below '0' into huge numbers, so one comparison rejects
    // every non-digit, including a plus sign or a trailing blank.
    const unsigned digit = static_cast<unsigned>(field[i]) - '0';
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// The 14-column value: blanks, then digits with exactly 4 decimals, or one of
// the texts for infinities, NaN and a value too wide.
bool read_value_field(std::string_view field, DataLine& out) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  const std::string_view text = field.substr(i);
  if (text.empty()) return false;
  if (text[0] == '*') {
    out.shape = VALUE_ASTERISKS;
    out.asterisk_fields |= 1u << 6;
    return i == 0 && all_asterisks(text);
  }
  if (text == "NaN") {
    out.shape = VALUE_NAN;
    return true;
  }
  if (text == "+Infinity" || text == "-Infinity") {
    out.shape = text[0] == '+' ? VALUE_PLUS_INFINITY : VALUE_MINUS_INFINITY;
    return true;
  }
  const bool negative = text[0] == '-';
  std::size_t j = negative ? 1 : 0;
  // At most 9 digits before the point fit, so the scaled value stays exact
  // in 64 bits and below 2^53.
  std::int64_t scaled = 0;
  // For "12.3456" the size is 7 and the point must be at index 2; scaled becomes 123456 and the
  // value 12.3456. On a shorter text this subtraction can wrap, so the size test below has to come
  // before text[point] is read.
  const std::size_t point = text.size() - 5;
  if (text.size() < 6 || j >= point || text[point] != '.') return false;
  for (; j < text.size(); ++j) {
    if (j == point) continue;
    const unsigned digit = static_cast<unsigned>(text[j]) - '0';
    if (digit > 9) return false;
    scaled = scaled * 10 + digit;
  }
  // Both operands are exact, so the quotient is the double nearest to the
  // decimal text, as a correctly rounded text-to-number conversion gives.
  const double magnitude = static_cast<double>(scaled) / 10000.0;
  out.shape = VALUE_FINITE;
  // The sign is applied to the double, not to the integer, so "-0.0000" gives negative zero.
  out.value = negative ? -magnitude : magnitude;
  return true;
}

bool read_integer_word(std::string_view word, std::int64_t& value) {
  std::size_t i = 0;
  if (!word.empty() && word[0] == '+') i = 1;
  // Rejects an empty word, a lone plus and a doubled sign such as "+-5", which from_chars would
  // otherwise read as -5 once the plus is skipped.
  if (i == word.size() || word[i] == '+' || (i == 1 && word[i] == '-')) return false;
  const char* first = word.data() + i;
  const char* last = word.data() + word.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // A number beyond 64 bits sets error, and trailing characters as in "12x" leave end short of
  // last; both fail.
  return error == std::errc() && end == last;
}

}  // namespace

bool read_data_columns(std::string_view line, DataLine& out) {
  // The exact width is what keeps the fixed offsets below inside the line: six fields of 6 columns
  // end at 36, leaving 14 for the value.
  if (line.size() != LAYOUT_WIDTH) return false;
  out.asterisk_fields = 0;
  for (int field = 0; field < 6; ++field) {
    bool asterisks = false;
    const std::size_t at = static_cast<std::size_t>(field) * 6;
    if (!read_integer_field(line.data() + at, out.time[static_cast<std::size_t>(field)],
                            asterisks)) {
      return false;
    }
    if (asterisks) out.asterisk_fields |= 1u << field;
  }
  return read_value_field(line.substr(36), out);
}

unsigned touching_fields(std::string_view line) {
  unsigned touching = 0;
  for (int field = 1; field < DATA_FIELDS; ++field) {
    // The line must reach at least column 37, where the value begins. A minus sign there sets bit
    // 6.
    if (line[static_cast<std::size_t>(field) * 6] != ' ') touching |= 1u << field;
  }
  return touching;
}

void split_words(std::string_view line, std::vector<std::string_view>& words) {
  // The words are views into the line, so they hold only as long as its characters do.
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
}

bool read_data_words(const std::vector<std::string_view>& words, DataLine& out) {
  if (words.size() != static_cast<std::size_t>(DATA_FIELDS)) return false;
  out.asterisk_fields = 0;
  for (std::size_t field = 0; field < 6; ++field) {
    if (all_asterisks(words[field])) {
      out.asterisk_fields |= 1u << field;
    } else if (!read_integer_word(words[field], out.time[field])) {
      return false;
    }
  }
  if (!read_real_word(words[6], out.shape, out.value)) return false;
  if (out.shape == VALUE_ASTERISKS) out.asterisk_fields |= 1u << 6;
  return true;
}

bool read_real_word(std::string_view word, ValueShape& shape, double& value) {
  if (all_asterisks(word)) {
    shape = VALUE_ASTERISKS;
    return true;
  }
  // from_chars takes a minus sign but no plus sign.
  std::size_t i = 0;
  if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') i = 1;
  const char* first = word.data() + i;
  const char* last = word.data() + word.size();
  double read = 0;
  const auto [end, error] = std::from_chars(first, last, read);
  // This test also works for a number out of range, because from_chars still reports where the
  // number's text ends.
  if (end != last) return false;
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the target alone here; the readers get ±infinity or 0.
    read = std::strtod(std::string(word).c_str(), nullptr);
  } else if (error != std::errc()) {
    // Reached by an empty word, where end equals last although nothing was read.
    return false;
  }
  value = read;
  if (std::isnan(read)) {
    shape = VALUE_NAN;
  } else if (std::isinf(read)) {
    shape = read > 0 ? VALUE_PLUS_INFINITY : VALUE_MINUS_INFINITY;
  } else {
    shape = VALUE_FINITE;
  }
  return true;
}

std::string_view field_name(int field) {
  static constexpr std::string_view NAMES[DATA_FIELDS] = {"year",   "month",  "day",  "hour",
                                                          "minute", "second", "value"};
  return NAMES[field];
}

}  // namespace tolvane_check::detail
