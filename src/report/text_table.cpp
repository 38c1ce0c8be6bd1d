/*
 * Lays out a table in two passes: the first finds the width of each column, the second pads the
 * cells and writes the lines.
 */
#include "text_table.h"

#include <algorithm>
#include <ostream>

namespace tolvane::report {

std::size_t text_width(std::string_view text) {
  std::size_t width = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are not counted, so C3 A9 (é) has
  // width 1.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

void write_text_table(std::ostream& out, const TextTable& table, const TextStyle& style) {
  std::vector<std::size_t> widths;
  for (const std::vector<std::string>& row : table.rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) {
      widths[c] = std::max(widths[c], text_width(row[c]));
    }
  }
  const std::string gap(table.gap, ' ');
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const std::vector<std::string>& row = table.rows[r];
    std::string line = table.indent;
    for (std::size_t c = 0; c < row.size(); ++c) {
      // The subtraction cannot wrap round, since widths[c] is a maximum that includes this very
      // cell.
      const std::string pad(widths[c] - text_width(row[c]), ' ');
      const bool left = c < table.align.size() && table.align[c] == ALIGN_LEFT;
      line += left ? row[c] + pad : pad + row[c];
      if (c + 1 < row.size()) line += gap;
    }
    // Done before the style escapes are added, as they would hide the blanks. In an all-blank line
    // the search gives npos, npos + 1 is 0, and the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (r == 0) {
      out << style_start(style, STYLE_HEADING) << line << style_end(style) << '\n';
    } else {
      out << line << '\n';
    }
  }
}

}  // namespace tolvane::report
