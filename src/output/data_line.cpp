#include <cstring>

#include "data_field.h"
#include "integer_field.h"
#include "line_writer.h"
#include "real_text.h"

namespace tolvane {
namespace {

constexpr int INTEGER_FIELD_WIDTH = 6;
constexpr int DATA_LINE_WIDTH = DATA_LINE_PREFIX_WIDTH + DATA_FIELD_WIDTH;  // 50

void write_prefix_field(DataLinePrefix& prefix, int i, int32_t value) {
  prefix.fields[i] = value;
  write_decimal(prefix.text + i * INTEGER_FIELD_WIDTH, INTEGER_FIELD_WIDTH, value);
}

}  // namespace

DataLinePrefix data_line_prefix(const int32_t (&fields)[6]) {
  DataLinePrefix prefix;
  for (int i = 0; i < 6; ++i) write_prefix_field(prefix, i, fields[i]);
  return prefix;
}

void update_data_line_prefix(DataLinePrefix& prefix, const int32_t (&fields)[6]) {
  for (int i = 0; i < 6; ++i) {
    if (fields[i] != prefix.fields[i]) write_prefix_field(prefix, i, fields[i]);
  }
}

// Seven fields side by side with no blank of their own: all blanks come from
// right-alignment. The line and its end are reserved at once and filled in
// place; like every line end, CR LF is not counted against the record length.
void write_data_line(int32_t unit, int32_t statement_number, const DataLinePrefix& prefix,
                     double value) {
  WriteStatement st = begin_write(unit, statement_number);
  count_block(st, DATA_LINE_WIDTH);
  char* line = record_extend(st.ctx, *st.conn, DATA_LINE_WIDTH + 2);
  std::memcpy(line, prefix.text, DATA_LINE_PREFIX_WIDTH);
  write_data_field(line + DATA_LINE_PREFIX_WIDTH, value);
  std::memcpy(line + DATA_LINE_WIDTH, "\r\n", 2);
  record_emit(st.ctx, *st.conn);
}

void write_data_line(int32_t unit, int32_t statement_number, const int32_t (&fields)[6],
                     double value) {
  write_data_line(unit, statement_number, data_line_prefix(fields), value);
}

}  // namespace tolvane
