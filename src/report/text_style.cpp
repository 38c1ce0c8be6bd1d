/*
 * Wraps text in the terminal escapes of its role; without colour both escapes are empty and styled
 * returns the text unchanged.
 */
#include "text_style.h"

namespace tolvane::report {

std::string_view style_start(const TextStyle& style, TextRole role) {
  if (!style.colour) return {};
  switch (role) {
    case STYLE_HEADING:
      return "\x1b[1m";
    case STYLE_KIND:
      return "\x1b[1;33m";
    case STYLE_BAD:
      return "\x1b[1;31m";
    case STYLE_GOOD:
      return "\x1b[1;32m";
    case STYLE_PASS:
      return "\x1b[32m";
  }
  return {};
}

std::string_view style_end(const TextStyle& style) { return style.colour ? "\x1b[0m" : ""; }

std::string styled(const TextStyle& style, TextRole role, std::string_view text) {
  std::string out(style_start(style, role));
  out += text;
  out += style_end(style);
  return out;
}

std::string verdict_text(const TextStyle& style, const std::optional<bool>& pass) {
  // This asks whether there is a verdict, not what it is: an optional that holds false goes on to
  // `FAIL`.
  if (!pass) return "-";
  return *pass ? styled(style, STYLE_PASS, "pass") : styled(style, STYLE_BAD, "FAIL");
}

}  // namespace tolvane::report
