/*
 * Formats the six integers once into a prefix that lines can share, and sends values beyond the
 * inline integer arithmetic through the digit-string route.
 */
#include "data_line.h"

#include "integer_field.h"
#include "real_text.h"

namespace tolvane {
void detail::write_data_field_outside(char* out, double value) {
  write_float_by_digits(out, DATA_FIELD, value);
}

DataLinePrefix data_line_prefix(const int32_t (&fields)[6]) {
  DataLinePrefix prefix;
  for (int i = 0; i < imeds::TIME_FIELD_COUNT; ++i) {
    // Fields abut without separators: at 6 columns each, the last (i = 5) starts at byte 30 and
    // ends the 36-byte prefix.
    detail::write_integer_field(prefix.text + i * DATA_INTEGER_FIELD_WIDTH,
                                DATA_INTEGER_FIELD_WIDTH, fields[i]);
  }
  return prefix;
}

void write_data_line(int32_t unit, int32_t statement_number, const int32_t (&fields)[6],
                     double value) {
  write_data_line(unit, statement_number, data_line_prefix(fields), value);
}

}  // namespace tolvane
