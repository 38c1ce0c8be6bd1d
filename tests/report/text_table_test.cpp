// Aligned tables: columns as wide as their widest cell in characters, always
// apart, the first left-aligned and the rest right-aligned, the head styled.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "report/text_style.h"
#include "report/text_table.h"

namespace {

using namespace tolvane::report;

// Returns the table's whole output as one string, so the tests can compare every blank and
// newline.
std::string table_text(const TextTable& table, bool colour) {
  std::ostringstream out;
  TextStyle style;
  style.colour = colour;
  write_text_table(out, table, style);
  return out.str();
}

TEST(TextTable, ColumnsAlignedAndApartWhateverTheirWidth) {
  TextTable table;
  // The list covers the first column alone; columns past its end come out right-aligned.
  table.align = {ALIGN_LEFT};
  table.indent = "  ";
  table.rows = {{"station", "n", "bias"},
                {"A", "100000", "-100000.1193"},
                {"caf\xc3\xa9", "7", "0.5"},
                {"LONG NAME OF A STATION", "", ""}};
  // Widths are 22, 6 and 12 characters with two blanks between. The accented letter is two bytes
  // but counts as one character, and empty cells at a row's end leave no trailing blanks.
  EXPECT_EQ(table_text(table, false),
            "  station                      n          bias\n"
            "  A                       100000  -100000.1193\n"
            "  caf\xc3\xa9                         7           0.5\n"
            "  LONG NAME OF A STATION\n");
  // 55 bytes are exactly the head line: 4 for the opening escape, 2 + 22 + 2 + 6 + 2 + 12 = 46 of
  // text, 4 for the reset and the newline.
  EXPECT_EQ(table_text(table, true).substr(0, 55),
            "\x1b[1m  station                      n          bias\x1b[0m\n");
}

TEST(TextTable, OneBlankGapStillSeparates) {
  TextTable table;
  table.gap = 1;
  // With no alignment list even the first column is right-aligned.
  table.rows = {{"a", "b"}, {"100000.1193", "-100000.1193"}};
  EXPECT_EQ(table_text(table, false),
            "          a            b\n"
            "100000.1193 -100000.1193\n");
}

TEST(TextStyle, EscapesOnlyWithColour) {
  TextStyle plain;
  TextStyle colour;
  colour.colour = true;
  EXPECT_EQ(styled(plain, STYLE_BAD, "FAIL"), "FAIL");
  const struct {
    TextRole role;
    const char* text;
  } cases[] = {{STYLE_HEADING, "\x1b[1mx\x1b[0m"},
               {STYLE_KIND, "\x1b[1;33mx\x1b[0m"},
               {STYLE_BAD, "\x1b[1;31mx\x1b[0m"},
               {STYLE_GOOD, "\x1b[1;32mx\x1b[0m"},
               {STYLE_PASS, "\x1b[32mx\x1b[0m"}};
  for (const auto& c : cases) EXPECT_EQ(styled(colour, c.role, "x"), c.text) << c.text;
}

}  // namespace
