/*
 * Turns doubles and durations into report text, with fixed names for values that are not finite
 * and a duration split from days down to seconds.
 */
#include <charconv>
#include <cmath>

#include "report_model.h"

namespace tolvane::check {

std::string number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
  char text[32];
  // The shortest form of a double takes at most 24 characters, so the buffer suffices. No
  // terminator is written, hence the end pointer.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string duration_text(Seconds seconds) {
  if (seconds <= 0) return "-";
  static constexpr struct {
    Seconds length;
    const char* unit;
  } UNITS[] = {{86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}};
  std::string text;
  for (const auto& unit : UNITS) {
    const Seconds count = seconds / unit.length;
    seconds %= unit.length;
    if (count == 0) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(count) + ' ' + unit.unit;
  }
  return text;
}

}  // namespace tolvane::check
