/*
 * Makes strings from doubles and file texts for the reports, each result a new string that leaves
 * the input as it was.
 */
#include "report_text.h"

#include <charconv>

namespace tolvane::compare::detail {

std::string shortest_number(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 letters survive.
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return out;
}

}  // namespace tolvane::compare::detail
