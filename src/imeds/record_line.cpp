/*
 * Fills a Record from one data line in either of two ways: by fixed columns, or from words already
 * split on blanks and tabs. The column way checks the line's width, then takes the time fields and
 * the value apart digit by digit; the word way hands numbers to std::from_chars. Both clear
 * asterisk_fields first and may return false with the Record half written, so its contents count
 * only after true. value_text is a view into the line's bytes and lasts no longer than they do.
 */
#include "record_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tolvane::imeds {
namespace {

// Empty text needs its own refusal, since the loop finds nothing wrong in it.
bool all_asterisks(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c != '*') return false;
  }
  return true;
}

// One right-aligned integer field, or a field of asterisks.
bool read_integer_field(std::string_view field, std::int64_t& value, bool& asterisks) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i == field.size()) return false;
  asterisks = field[i] == '*';
  // Asterisks must fill the field to its first column: "  **" is refused because i is 2. The value
  // is left as it was.
  if (asterisks) return i == 0 && all_asterisks(field);
  const bool negative = field[i] == '-';
  if (negative && ++i == field.size()) return false;
  // There is no overflow test: the fields passed in are TIME_FIELD_WIDTH bytes, at most eight, far
  // below what 64 bits hold.
  std::int64_t magnitude = 0;
  for (; i < field.size(); ++i) {
    // A byte below '0' wraps to a huge unsigned number, so the one comparison refuses bytes on
    // both sides of the digits, a blank after the minus included.
    const unsigned digit = static_cast<unsigned>(field[i]) - '0';
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// The value field: blanks, then digits with exactly the layout's decimals, or
// one of the texts for infinities, NaN and a value too wide.
bool read_value_field(std::string_view field, Record& out) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  const std::string_view text = field.substr(i);
  if (text.empty()) return false;
  out.value_text = text;
  if (text[0] == '*') {
    // out.value is not written for asterisks and may still hold an earlier line's number, so the
    // shape must be looked at first.
    out.shape = VALUE_ASTERISKS;
    out.asterisk_fields |= 1u << VALUE_FIELD;
    return i == 0 && all_asterisks(text);
  }
  if (text == "NaN") {
    out.shape = VALUE_NAN;
    out.value = std::nan("");
    return true;
  }
  if (text == "+Infinity" || text == "-Infinity") {
    out.shape = text[0] == '+' ? VALUE_PLUS_INFINITY : VALUE_MINUS_INFINITY;
    out.value = text[0] == '+' ? HUGE_VAL : -HUGE_VAL;
    return true;
  }
  const bool negative = text[0] == '-';
  std::size_t j = negative ? 1 : 0;
  // At most VALUE_POINT_COLUMN digits before the point fit, so the scaled
  // value stays exact in 64 bits and below 2^53.
  static_assert(power_of_ten(VALUE_FIELD_WIDTH - 1) < (std::int64_t{1} << 53));
  std::int64_t scaled = 0;
  const std::size_t decimals = static_cast<std::size_t>(VALUE_DECIMALS);
  // The shortest text is one digit, the point and the decimals. With three decimals, "-1.250" has
  // its point at 6 - 3 - 1 = 2 and gives a scaled value of 1250, while "-.250" is refused below
  // because no digit stands before the point.
  if (text.size() < decimals + 2) return false;
  const std::size_t point = text.size() - decimals - 1;
  if (j >= point || text[point] != '.') return false;
  for (; j < text.size(); ++j) {
    if (j == point) continue;
    const unsigned digit = static_cast<unsigned>(text[j]) - '0';
    if (digit > 9) return false;
    scaled = scaled * 10 + digit;
  }
  // Both operands are exact, so the quotient is the double nearest to the
  // decimal text, as a correctly rounded text-to-number conversion gives.
  const double magnitude = static_cast<double>(scaled) / static_cast<double>(VALUE_UNITS);
  out.shape = VALUE_FINITE;
  // The sign is applied to the double, not to the integer, so "-0.000" keeps its sign as negative
  // zero.
  out.value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool read_record_columns(std::string_view line, Record& out) {
  // The exact width is what keeps every substr below within the line.
  if (line.size() != static_cast<std::size_t>(DATA_LINE_WIDTH)) return false;
  out.asterisk_fields = 0;
  for (int field = 0; field < TIME_FIELD_COUNT; ++field) {
    bool asterisks = false;
    const std::size_t at = static_cast<std::size_t>(field * TIME_FIELD_WIDTH);
    if (!read_integer_field(line.substr(at, TIME_FIELD_WIDTH),
                            out.time[static_cast<std::size_t>(field)], asterisks)) {
      return false;
    }
    // out.time of such a field keeps its old number; the bit is the only sign that it means
    // nothing.
    if (asterisks) out.asterisk_fields |= 1u << field;
  }
  return read_value_field(line.substr(TIME_FIELDS_WIDTH), out);
}

// Indexes the line without a bounds test, so it is for lines that read_record_columns has
// accepted. A day that fills its whole width, for instance, sets bit 2. Field 0 has no field
// before it and is not looked at.
unsigned touching_fields(std::string_view line) {
  unsigned touching = 0;
  for (int field = 1; field < RECORD_FIELD_COUNT; ++field) {
    if (line[static_cast<std::size_t>(field * TIME_FIELD_WIDTH)] != ' ') touching |= 1u << field;
  }
  return touching;
}

void split_words(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of a line leave an empty run here, which is not a word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
}

bool read_integer_word(std::string_view word, std::int64_t& value) {
  std::size_t i = 0;
  if (!word.empty() && word[0] == '+') i = 1;
  // from_chars takes a minus but no plus, so the plus is stepped over above. That would let "+-5"
  // through as -5, hence the test for a minus after it.
  if (i == word.size() || word[i] == '+' || (i == 1 && word[i] == '-')) return false;
  const char* first = word.data() + i;
  const char* last = word.data() + word.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // Stopping early, as at the "a" of "12a", or leaving the 64-bit range refuses the word.
  return error == std::errc() && end == last;
}

bool read_record_words(const std::vector<std::string_view>& words, Record& out) {
  if (words.size() != static_cast<std::size_t>(RECORD_FIELD_COUNT)) return false;
  out.asterisk_fields = 0;
  for (std::size_t field = 0; field < static_cast<std::size_t>(TIME_FIELD_COUNT); ++field) {
    // Tested before the number, as a run of asterisks is a valid field whose time is merely
    // unknown.
    if (all_asterisks(words[field])) {
      out.asterisk_fields |= 1u << field;
    } else if (!read_integer_word(words[field], out.time[field])) {
      return false;
    }
  }
  if (!read_real_word(words[VALUE_FIELD], out.shape, out.value)) return false;
  out.value_text = words[VALUE_FIELD];
  if (out.shape == VALUE_ASTERISKS) out.asterisk_fields |= 1u << VALUE_FIELD;
  return true;
}

bool read_real_word(std::string_view word, ValueShape& shape, double& value) {
  if (all_asterisks(word)) {
    shape = VALUE_ASTERISKS;
    return true;
  }
  // from_chars takes a minus sign but no plus sign.
  std::size_t i = 0;
  // A lone "+" or a second sign is not stepped over, so from_chars meets the plus and refuses the
  // word.
  if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') i = 1;
  const char* first = word.data() + i;
  const char* last = word.data() + word.size();
  double read = 0;
  const auto [end, error] = std::from_chars(first, last, read);
  if (end != last || first == last) return false;
  // "1e400" thus ends as VALUE_PLUS_INFINITY and "1e-400" as a finite 0, neither of them refused.
  // The copy gives strtod the terminating zero that a view lacks.
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the target alone here; the readers get ±infinity or 0.
    read = std::strtod(std::string(word).c_str(), nullptr);
  } else if (error != std::errc()) {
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

// The field must be 0 to RECORD_FIELD_COUNT - 1; it is not tested.
std::string_view field_name(int field) {
  static constexpr std::string_view NAMES[RECORD_FIELD_COUNT] = {"year",   "month",  "day",  "hour",
                                                                 "minute", "second", "value"};
  return NAMES[field];
}

}  // namespace tolvane::imeds
