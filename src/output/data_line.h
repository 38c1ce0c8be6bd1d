// The fixed-layout data lines: six integers in 6 columns each, then a real in
// the 14-column fixed-point field with 4 decimals, then CR LF; one write
// statement per line. Inline, with the field: three lines per record.
#pragma once

#include <cstdint>
#include <cstring>

#include "data_field.h"
#include "write_statement.h"

namespace tolvane {

// The six integer fields of a data line (36 columns). The three lines of a
// record share them, so they are made once per record; the prefix keeps the
// values it shows, and the next record rewrites only the fields that changed
// (in a time series mostly the minute alone).
inline constexpr int DATA_LINE_PREFIX_WIDTH = 36;
inline constexpr int DATA_LINE_WIDTH = DATA_LINE_PREFIX_WIDTH + DATA_FIELD_WIDTH;  // 50
struct DataLinePrefix {
  int32_t fields[6];
  char text[DATA_LINE_PREFIX_WIDTH];
};

DataLinePrefix data_line_prefix(const int32_t (&fields)[6]);
void set_prefix_field(DataLinePrefix& prefix, int i, int32_t value);

inline void update_data_line_prefix(DataLinePrefix& prefix, const int32_t (&fields)[6]) {
  for (int i = 0; i < 6; ++i) {
    if (fields[i] != prefix.fields[i]) set_prefix_field(prefix, i, fields[i]);
  }
}

// Seven fields side by side with no blank of their own: all blanks come from
// right-alignment. The line and its end are reserved at once and filled in
// place; like every line end, CR LF is not counted against the record length.
inline void write_data_line(int32_t unit, int32_t statement_number, const DataLinePrefix& prefix,
                            double value) {
  WriteStatement st = begin_write(unit, statement_number);
  count_block(st, DATA_LINE_WIDTH);
  char* line = record_extend(st.ctx, *st.conn, DATA_LINE_WIDTH + 2);
  std::memcpy(line, prefix.text, DATA_LINE_PREFIX_WIDTH);
  write_data_field(line + DATA_LINE_PREFIX_WIDTH, value);
  std::memcpy(line + DATA_LINE_WIDTH, "\r\n", 2);
  record_emit(st.ctx, *st.conn);
}

// The same from the six integers.
void write_data_line(int32_t unit, int32_t statement_number, const int32_t (&fields)[6],
                     double value);

}  // namespace tolvane
