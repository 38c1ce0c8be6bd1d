// An aligned table for the text reports: each column as wide as its widest
// cell, counted in characters (a UTF-8 letter is one), and columns always
// apart by at least the gap, whatever their cells hold.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "text_style.h"

namespace tolvane::report {

enum ColumnAlign { ALIGN_LEFT, ALIGN_RIGHT };

struct TextTable {
  std::vector<ColumnAlign> align;              // per column; columns past it are right-aligned
  std::vector<std::vector<std::string>> rows;  // the first is the head
  std::string indent;                          // before every line
  std::size_t gap = 2;                         // blanks between two columns
};

// Every row on its own line, the head styled as a heading, blanks at the end
// of a line left out. Cells are shown as they are: texts from a file must
// have gone through terminal_text.
void write_text_table(std::ostream& out, const TextTable& table, const TextStyle& style);

// The characters of `text` as a terminal counts them: UTF-8 sequences count once.
std::size_t text_width(std::string_view text);

}  // namespace tolvane::report
