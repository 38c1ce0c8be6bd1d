// Output formatting: the exact text of every real number, the free-format
// line writer (prompt, progress, header and station lines) and the
// fixed-layout data lines. Every line ends in CR LF and reaches its unit
// whole, when its statement ends.
#pragma once

#include <cstdint>
#include <string_view>

#include "../files/connections.h"
#include "../files/diagnostics.h"

namespace tolvane {

enum FloatForm { FORM_FIXED, FORM_EXPONENT, FORM_GENERAL };

// How one real is laid out: form, width in columns, decimals, exponent digits.
struct FieldDescription {
  FloatForm form;
  int width;
  int decimals;
  int exponent_digits;
};

// The real field of a data line, and latitude/longitude in a station line.
inline constexpr FieldDescription DATA_FIELD{FORM_FIXED, 14, 4, 0};
inline constexpr FieldDescription GENERAL_FIELD{FORM_GENERAL, 25, 17, 3};

// Writes exactly fd.width characters for `value` at `out`.
void write_float(char* out, const FieldDescription& fd, double value);

// State of one free-format write statement.
struct WriteStatement {
  StatementContext ctx;
  Connection* conn;
  bool first_item;
  bool char_flag;
  int64_t bytes_left;
};

// Starts a line on a unit connected for writing. The statement is built in
// place: a copy of its context just after storing it would make the processor
// wait for the stores, three times per record.
inline WriteStatement begin_write(int32_t unit, int32_t statement_number) {
  WriteStatement st{statement(statement_number, unit), nullptr, true, false, 0};
  st.conn = &connection_for(st.ctx);
  record_begin(*st.conn);
  st.bytes_left = st.conn->recl;
  return st;
}
void write_item(WriteStatement& st, std::string_view text);
void write_item(WriteStatement& st, int32_t value);
void write_item(WriteStatement& st, double value);
// Ends the line with CR LF and hands it to the unit.
void end_write(WriteStatement& st);

// One data line: six integers in 6 columns each, then `value` in the 14-column
// fixed-point field with 4 decimals, then CR LF; one write statement.
void write_data_line(int32_t unit, int32_t statement_number, const int32_t (&fields)[6],
                     double value);

// The six integer fields of a data line (36 columns). The three lines of a
// record share them, so they are made once per record; the prefix keeps the
// values it shows, and the next record rewrites only the fields that changed
// (in a time series mostly the minute alone).
inline constexpr int DATA_LINE_PREFIX_WIDTH = 36;
struct DataLinePrefix {
  int32_t fields[6];
  char text[DATA_LINE_PREFIX_WIDTH];
};
DataLinePrefix data_line_prefix(const int32_t (&fields)[6]);
void update_data_line_prefix(DataLinePrefix& prefix, const int32_t (&fields)[6]);

// The same data line from its ready-made integer fields.
void write_data_line(int32_t unit, int32_t statement_number, const DataLinePrefix& prefix,
                     double value);

}  // namespace tolvane
