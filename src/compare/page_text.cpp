/*
 * Builds strings for the page's HTML and SVG, replacing markup characters with entities and giving
 * numbers two decimals.
 */
#include "page_text.h"

#include <cstdio>

namespace tolvane::compare::detail {

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A single pass over the input, so the '&' of an entity just written is not escaped again.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string svg_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace tolvane::compare::detail
