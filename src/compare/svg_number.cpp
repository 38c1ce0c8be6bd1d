/*
 * Formats a double through a fixed-size stack buffer, so 3.14159 becomes 3.14.
 */
#include "svg_number.h"

#include <cstdio>

namespace tolvane::compare::detail {

std::string svg_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace tolvane::compare::detail
