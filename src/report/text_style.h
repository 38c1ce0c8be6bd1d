// How the text reports mark what matters: colour escapes on a terminal that
// wants them, nothing otherwise. Only these escapes reach a terminal; every
// text from a file goes through terminal_text first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::report {

enum TextRole {
  STYLE_HEADING,  // bold: a file's name, a table's head
  STYLE_KIND,     // bold yellow: a kind of finding
  STYLE_BAD,      // bold red: findings, a failing verdict
  STYLE_GOOD,     // bold green: no findings
  STYLE_PASS,     // green: a passing verdict among many
};

struct TextStyle {
  bool colour = false;
};

// The escape that starts `role` and the one that ends every role; both empty
// without colour.
std::string_view style_start(const TextStyle& style, TextRole role);
std::string_view style_end(const TextStyle& style);

// `text` between the two.
std::string styled(const TextStyle& style, TextRole role, std::string_view text);

// A verdict: `pass` in green, `FAIL` in bold red, `-` where there is none.
std::string verdict_text(const TextStyle& style, const std::optional<bool>& pass);

}  // namespace tolvane::report
