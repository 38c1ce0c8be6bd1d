// A data line, read by the converter's columns or split into words as the
// usual IMEDS readers split it, and the number words both readers take.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "layout.h"

namespace tolvane::imeds {

enum ValueShape {
  VALUE_FINITE,
  VALUE_NAN,
  VALUE_PLUS_INFINITY,
  VALUE_MINUS_INFINITY,
  VALUE_ASTERISKS,
};

// Year, month, day, hour, minute, second, then the value: fields 0 to 6.
inline constexpr int RECORD_FIELD_COUNT = TIME_FIELD_COUNT + 1;
inline constexpr int VALUE_FIELD = TIME_FIELD_COUNT;

struct Record {
  std::array<std::int64_t, TIME_FIELD_COUNT> time{};
  unsigned asterisk_fields = 0;  // bit k: field k is all asterisks
  ValueShape shape = VALUE_FINITE;
  double value = 0;
  std::string_view value_text;  // the value as written, within the line
};

// The converter's layout. False when the line is not in it.
bool read_record_columns(std::string_view line, Record& out);

// Fields (bit k for field k, 1 to 6) of a line in the converter's layout
// whose first column is not blank, so that nothing parts them from the field
// before when the line is split on blanks.
unsigned touching_fields(std::string_view line);

// Words as the readers see them: runs of bytes other than blank and tab.
void split_words(std::string_view line, std::vector<std::string_view>& words);

// Seven words: six integers (or asterisks) and a value. False otherwise.
bool read_record_words(const std::vector<std::string_view>& words, Record& out);

// An integer word: optional sign and decimal digits, in 64 bits.
bool read_integer_word(std::string_view word, std::int64_t& value);

// A real number word: decimal forms, "+Infinity", "-Infinity", "NaN" (any
// case) or a run of asterisks. False when the word is none of these.
bool read_real_word(std::string_view word, ValueShape& shape, double& value);

// "year" ... "second", "value".
std::string_view field_name(int field);

}  // namespace tolvane::imeds
