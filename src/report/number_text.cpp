/*
 * Turns doubles into text with std::to_chars, which ignores the locale, and pads them for tables.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>

namespace tolvane::report {

std::string shortest_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string fixed_text(double value, int decimals) {
  if (!std::isfinite(value)) return shortest_text(value);
  // 1e308 with 17 decimals: 309 digits before the point, 17 after.
  char text[340];
  // With a sign and the point, that longest case takes 328 of the 340 characters.
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

std::string fixed_field(const std::optional<double>& value, int width, int decimals) {
  const std::string text = value ? fixed_text(*value, decimals) : "-";
  const std::size_t columns = width > 0 ? static_cast<std::size_t>(width) : 0;
  // With width 6 and 2 decimals, 3.14159 becomes `3.14` after two blanks; a text of six characters
  // gets one blank and takes seven columns.
  if (text.size() >= columns) return ' ' + text;
  return std::string(columns - text.size(), ' ') + text;
}

}  // namespace tolvane::report
