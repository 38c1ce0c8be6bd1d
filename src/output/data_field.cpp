/*
 * Sends a real straight to the digit-string layout, whatever its magnitude.
 */
#include "data_field.h"

#include "float_layout.h"

namespace tolvane {

void write_data_field_outside(char* out, double value) {
  write_float_by_digits(out, DATA_FIELD, value);
}

}  // namespace tolvane
