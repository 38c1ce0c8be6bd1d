// The data-line layout has one owner: the converter's writer and the IMEDS
// reader both take it from imeds/layout.h. Lines made by the writer, read
// back by the reader's columns, give the fields and values written.
#include <gtest/gtest.h>

#include <string>

#include "imeds/layout.h"
#include "imeds/record_line.h"
#include "output/data_line.h"

namespace tolvane::imeds {
namespace {

struct LineCase {
  int32_t fields[6];
  double value;
  const char* line;  // without CR LF
  ValueShape shape;
  double read;  // the value read back, where finite
};

// Values exact in binary with at most four decimals, so the line shows them
// as they are; the widest that fit, and the first that do not.
const LineCase CASES[] = {
    {{2024, 9, 26, 0, 6, 0},
     0.5,
     "  2024     9    26     0     6     0        0.5000",
     VALUE_FINITE,
     0.5},
    {{1, 12, 31, 23, 59, 59},
     -2.0625,
     "     1    12    31    23    59    59       -2.0625",
     VALUE_FINITE,
     -2.0625},
    {{-99999, 999999, 0, 0, 0, 0},
     999999999.5,
     "-99999999999     0     0     0     0999999999.5000",
     VALUE_FINITE,
     999999999.5},
    {{2024, 9, 26, 0, 6, 0},
     -99999999.75,
     "  2024     9    26     0     6     0-99999999.7500",
     VALUE_FINITE,
     -99999999.75},
    {{2024, 9, 26, 0, 6, 0},
     -999999999.5,
     "  2024     9    26     0     6     0**************",
     VALUE_ASTERISKS,
     0},
};

TEST(DataLineLayout, WriterLinesReadBackByTheReadersColumns) {
  for (const LineCase& c : CASES) {
    char line[DATA_LINE_LENGTH + DATA_LINE_WIDTH];
    format_data_line(line, data_line_prefix(c.fields), c.value);
    const std::string text(line, DATA_LINE_LENGTH);
    EXPECT_EQ(text, std::string(c.line) + "\r\n");
    Record record;
    ASSERT_TRUE(read_record_columns(std::string_view(line, DATA_LINE_WIDTH), record)) << c.line;
    for (std::size_t i = 0; i < record.time.size(); ++i) {
      EXPECT_EQ(record.time[i], c.fields[i]) << c.line;
    }
    EXPECT_EQ(record.shape, c.shape) << c.line;
    if (c.shape == VALUE_FINITE) {
      EXPECT_EQ(record.value, c.read) << c.line;
    }
  }
}

}  // namespace
}  // namespace tolvane::imeds
