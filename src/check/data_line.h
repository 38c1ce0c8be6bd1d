// Reading a data line: by the 50 columns of the converter's layout, or word by
// word as the usual IMEDS readers do, with the words' number forms.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tolvane_check::detail {

enum ValueShape {
  VALUE_FINITE,
  VALUE_NAN,
  VALUE_PLUS_INFINITY,
  VALUE_MINUS_INFINITY,
  VALUE_ASTERISKS,
};

// Year, month, day, hour, minute, second, then the value: fields 0 to 6.
inline constexpr int DATA_FIELDS = 7;
inline constexpr std::size_t LAYOUT_WIDTH = 50;

struct DataLine {
  std::array<std::int64_t, 6> time{};
  unsigned asterisk_fields = 0;  // bit k: field k is all asterisks
  ValueShape shape = VALUE_FINITE;
  double value = 0;
};

// The converter's layout: six integer fields of 6 columns and a value of 14
// with 4 decimals, each right-aligned. False when the line is not in it.
bool read_data_columns(std::string_view line, DataLine& out);

// Fields (bit k for field k, 1 to 6) whose first column is not blank, so that
// nothing parts them from the field before when the line is split on blanks.
unsigned touching_fields(std::string_view line);

// Words as the readers see them: runs of characters other than blank and tab.
void split_words(std::string_view line, std::vector<std::string_view>& words);

// A line of exactly seven words: six integers and a value. False otherwise.
bool read_data_words(const std::vector<std::string_view>& words, DataLine& out);

// A real number word: decimal forms, "+Infinity", "-Infinity", "NaN" (any
// case) or a run of asterisks. False when the word is none of these.
bool read_real_word(std::string_view word, ValueShape& shape, double& value);

// "year" ... "second", "value".
std::string_view field_name(int field);

}  // namespace tolvane_check::detail
