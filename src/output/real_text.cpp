#include "real_text.h"

#include <cmath>

#include "data_line.h"
#include "digit_string.h"
#include "float_layout.h"

namespace tolvane {

void detail::write_float_by_digits(char* out, const FieldDescription& fd, double value) {
  if (!std::isfinite(value)) {
    write_nonfinite(out, fd, std::isnan(value), std::signbit(value));
    return;
  }
  if (fd.form == FORM_GENERAL) {
    write_general(out, fd, value);
    return;
  }
  DigitString ds = digit_string(std::fabs(value));
  layout_digits(out, fd, ds, std::signbit(value), value == 0);
}

// The data-line field has an exact integer route that gives the same text
// without a decimal conversion; every other field goes through the digits.
void write_float(char* out, const FieldDescription& fd, double value) {
  if (fd.form == DATA_FIELD.form && fd.width == DATA_FIELD.width &&
      fd.decimals == DATA_FIELD.decimals) {
    detail::write_data_field(out, value);
  } else {
    detail::write_float_by_digits(out, fd, value);
  }
}

}  // namespace tolvane
