/*
 * Rounds a digit string half up in place and reports a carry that makes it one digit longer.
 */
#include <cstring>

#include "float_layout.h"

namespace tolvane {

bool round_kept_digits(DigitString& ds, int count) {
  if (count >= SIGNIFICANT_DIGITS) return false;  // nothing of the string is dropped
  if (ds.digits[count] < '5') return false;
  for (int i = count - 1; i >= 0; --i) {
    if (ds.digits[i] != '9') {
      ++ds.digits[i];
      return false;
    }
    ds.digits[i] = '0';
  }
  // Reached with all nines or count 0: 996 at count 2 becomes 100.
  ds.digits[0] = '1';
  std::memset(ds.digits + 1, '0', static_cast<std::size_t>(count));
  return true;
}

void fill_asterisks(char* out, int width) {
  std::memset(out, '*', static_cast<std::size_t>(width));
}

}  // namespace tolvane
