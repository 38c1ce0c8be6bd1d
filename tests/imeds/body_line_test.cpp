// How a line after the header is told apart: station, data line, blank or
// unreadable, with what was seen; the forms other writers use and the cut or
// malformed lines that must never pass for a station.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imeds/body_line.h"

namespace tolvane::imeds {
namespace {

struct LineCase {
  const char* name;
  std::string line;
  LineKind kind;
  std::string detail;  // the identifier of a station, the reason of an unreadable line
};

std::string describe(const BodyLine& body) {
  switch (body.kind) {
    case LINE_STATION:
      return std::string(body.station.identifier);
    case LINE_UNREADABLE:
      return body.unreadable;
    default:
      return "";
  }
}

const std::vector<LineCase> LINE_CASES = {
    {"converter's data line", "  2024     9    26     0     6     0        1.1100", LINE_RECORD,
     ""},
    {"single blanks, LF writer", "2024 9 26 0 6 0 1.11", LINE_RECORD, ""},
    {"tabs between fields", "2024\t9\t26\t0\t6\t0\t1.11", LINE_RECORD, ""},
    {"exponent value", "2024 9 26 0 6 0 -1e3", LINE_RECORD, ""},
    {"converter's station line", " JAX01   30.398599999999998       -81.399699999999996     ",
     LINE_STATION, "JAX01"},
    {"identifier of two words", "Fernandina Beach 30.67 -81.47", LINE_STATION, "Fernandina Beach"},
    {"numeric identifier", "8720030 30.67 -81.47", LINE_STATION, "8720030"},
    {"no identifier", "   30.0   -81.0", LINE_STATION, ""},
    {"no seconds: 6 fields", "2015 07 01 00 06 1.5", LINE_UNREADABLE,
     "6 fields, a data line needs 7"},
    {"8 fields", "2015 07 01 00 06 00 1.5 2.5", LINE_UNREADABLE, "8 fields, a data line needs 7"},
    {"cut after the hour: 4 fields", "2015 07 01 00", LINE_UNREADABLE,
     "4 fields, a data line needs 7"},
    {"a year alone", "2015", LINE_UNREADABLE, "1 field, a data line needs 7"},
    {"fractional second", "2015 07 01 00 06 30.5 1.5", LINE_UNREADABLE,
     "the second '30.5' is not a whole number"},
    {"fractional minute", "2015 07 01 00 6.5 0 1.5", LINE_UNREADABLE,
     "the minute '6.5' is not a whole number"},
    {"text with one number", "no data 1.5", LINE_UNREADABLE,
     "neither a station line nor a data line"},
    {"value of text", "2024 9 26 0 6 0 n/a", LINE_UNREADABLE,
     "neither a station line nor a data line"},
    {"blanks and tabs only", " \t  ", LINE_BLANK, ""},
    {"empty", "", LINE_BLANK, ""},
};

TEST(BodyLine, KindByWordsAndForms) {
  std::vector<std::string_view> words;
  for (const LineCase& c : LINE_CASES) {
    BodyLine body;
    read_body_line(c.line, body, words);
    EXPECT_EQ(body.kind, c.kind) << c.name;
    EXPECT_EQ(describe(body), c.detail) << c.name;
  }
}

// A cut data line of three numbers reads as a station with a numeric name;
// the line says so, for the caller to judge by what came before.
TEST(BodyLine, ThreeWholeNumbersAreAStationOfIntegers) {
  std::vector<std::string_view> words;
  BodyLine body;
  read_body_line("2020 01 01", body, words);
  ASSERT_EQ(body.kind, LINE_STATION);
  EXPECT_TRUE(body.station.integer_words);
  EXPECT_EQ(body.station.words, 3u);
  EXPECT_EQ(body.station.latitude, 1.0);
  read_body_line("8720030 30.67 -81.47", body, words);
  EXPECT_FALSE(body.station.integer_words);
}

TEST(BodyLine, TabsAndControlBytesAreNoted) {
  std::vector<std::string_view> words;
  BodyLine body;
  read_body_line("A\t30.0\t-81.0", body, words);
  EXPECT_EQ(body.kind, LINE_STATION);
  EXPECT_TRUE(body.has_tab);
  EXPECT_EQ(body.control_column, 0);
  read_body_line("A\x1b 30.0 -81.0", body, words);
  EXPECT_EQ(body.kind, LINE_STATION);
  EXPECT_EQ(body.station.identifier, "A\x1b");
  EXPECT_EQ(body.control_column, 2);
  EXPECT_FALSE(body.has_tab);
  read_body_line("2024 9 26 0 6 0 1.5\x7f", body, words);
  EXPECT_EQ(body.control_column, 20);
}

TEST(BodyLine, TabsAndControlBytesAtEveryColumn) {
  // Lines are tested sixteen bytes at a time: each byte at every column of
  // a converter's data line, before and after the first of several.
  const std::string line = "  2024     9    26     0     6     0        1.1100";
  std::vector<std::string_view> words;
  BodyLine body;
  struct Byte {
    char byte;
    bool control;
  };
  const Byte bytes[] = {{'\t', false}, {'\x01', true}, {'\x1f', true}, {'\x7f', true},
                        {'\r', true},  {'\x80', false}, {'\xff', false}, {'\x20', false}};
  for (const Byte& b : bytes) {
    for (std::size_t column = 0; column < line.size(); ++column) {
      std::string changed = line;
      changed[column] = b.byte;
      read_body_line(changed, body, words);
      EXPECT_EQ(body.has_tab, b.byte == '\t') << int(b.byte) << " at " << column;
      EXPECT_EQ(body.control_column, b.control ? static_cast<int>(column) + 1 : 0)
          << int(b.byte) << " at " << column;
      // A second control byte further on leaves the first one's column,
      // and a tab after a control byte is still seen.
      if (column + 1 < line.size()) {
        changed[line.size() - 1] = b.control ? '\x02' : '\t';
        read_body_line(changed, body, words);
        EXPECT_EQ(body.control_column, b.control ? static_cast<int>(column) + 1 : 0);
        EXPECT_EQ(body.has_tab, !b.control || b.byte == '\t');
        if (b.control) {
          changed[line.size() - 1] = '\t';
          read_body_line(changed, body, words);
          EXPECT_TRUE(body.has_tab) << int(b.byte) << " at " << column;
        }
      }
    }
  }
}

// The converter's columns: values as written, and the value's text kept.
TEST(RecordLine, ColumnsAndWordsGiveTheSameRecord) {
  Record columns;
  ASSERT_TRUE(read_record_columns("  2024     9    26    23    54     0       -0.0370", columns));
  std::vector<std::string_view> words;
  split_words("2024 9 26 23 54 0 -0.0370", words);
  Record by_words;
  ASSERT_TRUE(read_record_words(words, by_words));
  EXPECT_EQ(columns.time, by_words.time);
  EXPECT_EQ(columns.value, -0.037);
  EXPECT_EQ(by_words.value, -0.037);
  EXPECT_EQ(columns.value_text, "-0.0370");
  EXPECT_EQ(by_words.value_text, "-0.0370");
  // A value of 5 decimals or no point is not the converter's layout.
  EXPECT_FALSE(read_record_columns("  2024     9    26    23    54     0      -0.03700", columns));
  EXPECT_FALSE(read_record_columns("  2024     9    26    23    54     0        -37000", columns));
}

}  // namespace
}  // namespace tolvane::imeds
