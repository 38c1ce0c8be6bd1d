#include <cstring>

#include "data_field.h"
#include "integer_field.h"
#include "line_writer.h"
#include "real_text.h"

namespace tolvane {
namespace {

constexpr int INTEGER_FIELD_WIDTH = 6;
constexpr int DATA_LINE_WIDTH = 6 * INTEGER_FIELD_WIDTH + DATA_FIELD_WIDTH;  // 50

}  // namespace

// Seven fields side by side with no blank of their own: all blanks come from
// right-alignment. The line and its end are reserved at once and filled in
// place; like every line end, CR LF is not counted against the record length.
void write_data_line(int32_t unit, int32_t statement_number, const int32_t (&fields)[6],
                     double value) {
  WriteStatement st = begin_write(unit, statement_number);
  count_block(st, DATA_LINE_WIDTH);
  char* line = record_extend(st.ctx, *st.conn, DATA_LINE_WIDTH + 2);
  for (int i = 0; i < 6; ++i) {
    write_decimal(line + i * INTEGER_FIELD_WIDTH, INTEGER_FIELD_WIDTH, fields[i]);
  }
  write_data_field(line + 6 * INTEGER_FIELD_WIDTH, value);
  std::memcpy(line + DATA_LINE_WIDTH, "\r\n", 2);
  record_emit(st.ctx, *st.conn);
}

}  // namespace tolvane
