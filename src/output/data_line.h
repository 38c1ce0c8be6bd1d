// The fixed-layout data lines: six integers in 6 columns each, then a real in
// the 14-column fixed-point field with 4 decimals, then CR LF; one write
// statement per line. Inline, with the field: three lines per record.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "../imeds/layout.h"
#include "integer_field.h"
#include "write_statement.h"

namespace tolvane {

// The six integer fields of a data line (36 columns), which the three lines
// of a record share.
inline constexpr int DATA_LINE_PREFIX_WIDTH = imeds::TIME_FIELDS_WIDTH;
inline constexpr int DATA_INTEGER_FIELD_WIDTH = imeds::TIME_FIELD_WIDTH;
inline constexpr int DATA_FIELD_WIDTH = imeds::VALUE_FIELD_WIDTH;
inline constexpr int DATA_FIELD_POINT = imeds::VALUE_POINT_COLUMN;
inline constexpr int DATA_LINE_WIDTH = imeds::DATA_LINE_WIDTH;
static_assert(imeds::TIME_FIELD_COUNT == 6, "a record's time is six integers");
struct DataLinePrefix {
  char text[DATA_LINE_PREFIX_WIDTH];
};

DataLinePrefix data_line_prefix(const int32_t (&fields)[6]);

namespace detail {

// Infinities, NaNs and magnitudes of 10^9 or more, none of which is a number
// the field can show: the texts of the digit-string route.
void write_data_field_outside(char* out, double value);

// The real field of a data line by exact integer arithmetic instead of a
// decimal conversion per value.
//
// Through the digit string the field shows the exact value rounded to four
// decimals with ties away from zero: for a value that fits, the 23-digit
// first stage can neither make nor unmake a half-way case at the fifth
// decimal. So the magnitude, mantissa x 2^-shift, is scaled by 10^4 and
// rounded half up in 64-bit integers, which is exact.
//
// The field's four decimals are written as two digit pairs, after the point
// at DATA_FIELD_POINT: the arithmetic below is for those.
static_assert(imeds::VALUE_DECIMALS == 4 && DATA_FIELD_POINT + 5 == DATA_FIELD_WIDTH);
inline constexpr uint64_t DATA_FIELD_UNITS = imeds::VALUE_UNITS;  // 10^4 = 625 x 2^4
static_assert(DATA_FIELD_UNITS == 625 << 4);
inline void write_data_field(char* out, double value) {
  const double magnitude = std::fabs(value);
  // 10^9 (DATA_FIELD_POINT digits) and more never fit.
  if (!(magnitude < 1e9)) {
    write_data_field_outside(out, value);
    return;
  }
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t mantissa =
      (bits & ((uint64_t{1} << 52) - 1)) | (static_cast<uint64_t>(biased != 0) << 52);
  // magnitude = mantissa x 2^-shift; below 2^30, so shift is at least 23.
  const int shift = 1075 - (biased != 0 ? biased : 1);
  // 10^4 is 625 x 2^4, and mantissa x 625 stays below 2^63: the scaled
  // magnitude is (mantissa x 625) x 2^-s, rounded half up in 64 bits. From
  // s = 64 on it is below one half, so 0.
  const int s = shift - 4;
  const uint64_t scaled = mantissa * 625;
  const uint64_t units = s < 64 ? (scaled + (uint64_t{1} << (s - 1))) >> s : 0;

  // Ten digits before the point (nine with a minus sign) do not fit.
  constexpr auto most_units = static_cast<uint64_t>(imeds::power_of_ten(DATA_FIELD_WIDTH - 1));
  if (units >= (negative ? most_units / 10 : most_units)) {
    std::memset(out, '*', DATA_FIELD_WIDTH);
    return;
  }
  const uint64_t whole = units / DATA_FIELD_UNITS;
  const uint64_t fraction = units % DATA_FIELD_UNITS;
  std::memset(out, ' ', DATA_FIELD_WIDTH);
  std::memcpy(out + DATA_FIELD_POINT + 1, DIGIT_PAIRS + 2 * (fraction / 100), 2);
  std::memcpy(out + DATA_FIELD_POINT + 3, DIGIT_PAIRS + 2 * (fraction % 100), 2);
  out[DATA_FIELD_POINT] = '.';
  char* first = put_digits_before(out + DATA_FIELD_POINT, whole);  // "0" for a whole part of 0
  if (negative) first[-1] = '-';
}

}  // namespace detail

// Seven fields side by side with no blank of their own: all blanks come from
// right-alignment; then CR LF.
inline constexpr int DATA_LINE_LENGTH = DATA_LINE_WIDTH + 2;

// Every data line is put together here, at `line` (DATA_LINE_LENGTH bytes):
// the time fields, the real field as `put_field` makes it in its place, then
// the line end, which covers whatever the field's making spilt after it.
template <typename PutField>
[[gnu::always_inline]] inline void put_data_line(char* line, const char* time_fields,
                                                 PutField&& put_field) {
  std::memcpy(line, time_fields, DATA_LINE_PREFIX_WIDTH);
  put_field(line + DATA_LINE_PREFIX_WIDTH);
  std::memcpy(line + DATA_LINE_WIDTH, "\r\n", 2);
}

inline void format_data_line(char* line, const DataLinePrefix& prefix, double value) {
  put_data_line(line, prefix.text,
                [value](char* field) { detail::write_data_field(field, value); });
}

// The line and its end are reserved at once and filled in place; like every
// line end, CR LF is not counted against the record length.
inline void write_data_line(int32_t unit, int32_t statement_number, const DataLinePrefix& prefix,
                            double value) {
  WriteStatement st = begin_write(unit, statement_number);
  detail::count_block(st, DATA_LINE_WIDTH);
  format_data_line(record_extend(st.ctx, *st.conn, DATA_LINE_LENGTH), prefix, value);
  record_emit(st.ctx, *st.conn);
}

// A record's three data lines as text: the integer fields they share, then
// each line's real field, hs, tp and watlev.
struct RecordLinesText {
  char text[DATA_LINE_PREFIX_WIDTH + 3 * DATA_FIELD_WIDTH];

  char* prefix() { return text; }
  const char* prefix() const { return text; }
  char* field(int which) { return text + DATA_LINE_PREFIX_WIDTH + which * DATA_FIELD_WIDTH; }
  const char* field(int which) const {
    return text + DATA_LINE_PREFIX_WIDTH + which * DATA_FIELD_WIDTH;
  }
};

// A data line of a record at `line`: its time fields, one real field, CR LF
// (DATA_LINE_LENGTH bytes).
inline void fill_record_line(char* line, const char* time_fields, const char* real_field) {
  put_data_line(line, time_fields,
                [real_field](char* field) { std::memcpy(field, real_field, DATA_FIELD_WIDTH); });
}
// The same line straight into the stream buffer of a connection made for
// writing a file, for a caller that reports a failure later: returns the
// platform's error number of a write that was refused, 0 otherwise. The
// file sees the same bytes in the same writes as through write_data_line;
// the record length is not counted, since a file's is far beyond one line.
[[nodiscard]] inline int put_record_line(Connection& c, const char* time_fields,
                                         const char* real_field) {
  if (char* room = stream_reserve(c, DATA_LINE_LENGTH)) {
    fill_record_line(room, time_fields, real_field);
    return 0;
  }
  char line[DATA_LINE_LENGTH];
  fill_record_line(line, time_fields, real_field);
  return stream_put(c, line, DATA_LINE_LENGTH);
}

// The same from the six integers.
void write_data_line(int32_t unit, int32_t statement_number, const int32_t (&fields)[6],
                     double value);

}  // namespace tolvane
