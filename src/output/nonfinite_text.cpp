#include <cstring>

#include "float_layout.h"

namespace tolvane {

TextSign calculate_sign(bool negative) { return negative ? SIGN_MINUS : SIGN_NONE; }

void write_infnan(char* out, const FieldDescription& fd, bool is_nan, bool sign_bit) {
  const int width = fd.width;
  // No field of this tool is this narrow; such a field could only overflow.
  if (width < (is_nan ? 3 : 9)) {
    fill_asterisks(out, width);
    return;
  }
  if (is_nan) {
    std::memset(out, ' ', static_cast<std::size_t>(width - 3));
    std::memcpy(out + width - 3, "NaN", 3);
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(width - 9));
  out[width - 9] = sign_bit ? '-' : '+';
  std::memcpy(out + width - 8, "Infinity", 8);
}

}  // namespace tolvane
