// Separators, null values, the slash, repeat counts, continuation over lines,
// line ends and the end of the data: whole statements over small files.
#include "input/reader_harness.h"

namespace tolvane_test {
namespace {

using ScannerTest = ReaderTest;

// Marks a target that a null value or a slash leaves without a new value.
const Value U = UNCHANGED;

// A comma or semicolon with no value before it gives a null, so "5,,7" is 5, null, 7. Blanks and
// tabs next to a comma merge with it and add no null. The exclamation mark row passes because its
// only target is filled before the mark is reached; with a second target the same data fails, as
// ItemNumberCountsTargets shows.
TEST_F(ScannerTest, SeparatorsAndNullValues) {
  const std::vector<ScriptCase> cases = {
      {"two commas make a null", "5,,7\n", {"III"}, {{I(5), U, I(7)}}},
      {"leading comma is a null", ",5\n", {"II"}, {{U, I(5)}}},
      {"blank then comma", " ,5\n", {"II"}, {{U, I(5)}}},
      {"blanks before a comma", "5 ,7\n", {"II"}, {{I(5), I(7)}}},
      {"tabs around a comma", "5\t,\t7\n", {"II"}, {{I(5), I(7)}}},
      {"tabs alone separate", "\t5\t6\n", {"II"}, {{I(5), I(6)}}},
      {"semicolon separates", "5;6\n", {"II"}, {{I(5), I(6)}}},
      {"two semicolons make a null", "5;;6\n", {"III"}, {{I(5), U, I(6)}}},
      {"null of each type", ",,,9\n", {"IRTI"}, {{U, U, U, I(9)}}},
      {"comma then slash", "5,/\n", {"III"}, {{I(5), U, U}}},
      {"exclamation mark starts no comment", "5 ! note\n", {"I"}, {{I(5)}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The statements of a row run in order over the same data, so a later one also checks where
    // the earlier one stopped.
    EXPECT_EQ(read(c.data, c.statements), c.expected);
  }
}

// A slash leaves the remaining targets unchanged and drops the rest of its line: after "1 2 / 3"
// the next statement reads 4 from the following line. Repetitions still owed are delivered first,
// so "3*5/ 9" with four targets gives 5, 5, 5 and one unchanged target.
TEST_F(ScannerTest, SlashCompletesTheInput) {
  const std::vector<ScriptCase> cases = {
      {"rest of the line skipped", "1 2 / 3\n4\n", {"III", "I"}, {{I(1), I(2), U}, {I(4)}}},
      {"slash at the start of a continuation line", "1\n/5\n7\n", {"II", "I"}, {{I(1), U}, {I(7)}}},
      {"slash alone", "/\n8\n", {"IRT", "I"}, {{U, U, U}, {I(8)}}},
      {"slash right after a value", "4/5\n", {"II"}, {{I(4), U}}},
      {"owed repetitions outlast the slash", "3*5/ 9\n", {"IIII"}, {{I(5), I(5), I(5), U}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.data, c.statements), c.expected);
  }
}

// A count with nothing right after the asterisk repeats a null. In "3* 5" the blank ends the
// nulls, and in "2*,5" the comma does so without adding a third. Repetitions left over when the
// targets are filled do not reach the next statement: "3*7" read by two targets loses its last 7,
// and the next statement starts on the next line.
TEST_F(ScannerTest, RepeatCounts) {
  const std::vector<ScriptCase> cases = {
      {"fourth value from the next line", "3*7\n8\n", {"IIII"}, {{I(7), I(7), I(7), I(8)}}},
      {"repeated null", "2*\n", {"IR"}, {{U, U}}},
      {"blank after the asterisk", "3* 5\n", {"IIII"}, {{U, U, U, I(5)}}},
      {"comma after the asterisk", "2*,5\n", {"III"}, {{U, U, I(5)}}},
      {"excess repetitions lapse", "3*7\n8\n", {"II", "I"}, {{I(7), I(7)}, {I(8)}}},
      {"values of every type",
       "2*1.5 3*xy 2*-4\n",
       {"RRTTTII"},
       {{R("1.5"), R("1.5"), T("xy"), T("xy"), T("xy"), I(-4), I(-4)}}},
      {"largest count", "200000000*5\n", {"II"}, {{I(5), I(5)}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.data, c.statements), c.expected);
  }
}

// A repeated value keeps the type of the target that first took it. In "2*5" the integer target
// takes 5, and the real target then fails, although 5 on its own line is valid for a real.
// Repeated nulls have no type and suit mixed targets.
TEST_F(ScannerTest, RepeatedValueOfAnotherType) {
  EXPECT_READ_FAILS("2*5 1.5\n", 1, "Read type INTEGER where REAL was expected for item 2", "IR");
  EXPECT_READ_FAILS("2*abc\n", 1, "Read type CHARACTER where INTEGER was expected for item 2",
                    "TI");
  EXPECT_READ_FAILS("3*1.5\n", 1, "Read type REAL where CHARACTER was expected for item 3", "RRT");
}

// A line end and one comma opening the next line act as a single separator, so "5" followed by
// ",6" gives no null. A second comma, as in "5," followed by ",6", does give one, and so does a
// semicolon opening the line. The next statement starts after the last line touched: three targets
// over "1 2" and "3" leave 4 for it. With no targets a statement passes exactly one line, blank or
// not.
TEST_F(ScannerTest, ContinuationOverLines) {
  const std::vector<ScriptCase> cases = {
      {"blank lines before the first value", "\n\n   \n5\n", {"I"}, {{I(5)}}},
      {"comma at the start belongs to the line end", "\n,5\n", {"I"}, {{I(5)}}},
      {"comma before the first value is a null", ",5\n", {"I"}, {{U}}},
      {"next statement after the last line touched",
       "1 2\n3\n4\n",
       {"III", "I"},
       {{I(1), I(2), I(3)}, {I(4)}}},
      {"comma opening a continuation line", "5\n,6\n", {"II"}, {{I(5), I(6)}}},
      {"comma after a comma line end", "5,\n,6\n", {"III"}, {{I(5), U, I(6)}}},
      {"semicolon opening a continuation line", "5\n;6\n", {"III"}, {{I(5), U, I(6)}}},
      {"trailing comma, value on next line", "5,\n6\n", {"II"}, {{I(5), I(6)}}},
      {"blank lines between values", "5\n\n  \n6\n", {"II"}, {{I(5), I(6)}}},
      {"comma then blank line", "5\n , \n6\n", {"II"}, {{I(5), I(6)}}},
      {"rest of the line skipped", "5 6\n7\n", {"I", "I"}, {{I(5)}, {I(7)}}},
      {"no targets skips one line each",
       "text line\n\n   \n9\n",
       {"", "", "", "I"},
       {{}, {}, {}, {I(9)}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.data, c.statements), c.expected);
  }
}

// Carriage returns directly before a line feed belong to the line end, even two of them. Elsewhere
// a lone one separates values but does not end the line, so after "5\r6" the next statement reads
// 7. Unlike a leading tab, a leading lone CR makes a null.
TEST_F(ScannerTest, CarriageReturns) {
  const std::vector<ScriptCase> cases = {
      {"CR LF like LF", "3,\r\nheader\r\n4\r\n", {"I", "", "I"}, {{I(3)}, {}, {I(4)}}},
      {"CR LF continuation", "1\r\n\r\n2\r\n", {"II"}, {{I(1), I(2)}}},
      {"lone CR separates", "5\r6\n", {"II"}, {{I(5), I(6)}}},
      {"lone CR does not end the line", "5\r6\n7\n", {"I", "I"}, {{I(5)}, {I(7)}}},
      {"lone CR first", "\r6\n", {"II"}, {{U, I(6)}}},
      {"CR then CR LF is one line end", "5\r\r\n6\n", {"I", "I"}, {{I(5)}, {I(6)}}},
      {"CR last in the data", "5\r", {"I"}, {{I(5)}}},
      {"no targets skip passes a lone CR", "a\rb\n7\n", {"", "I"}, {{}, {I(7)}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.data, c.statements), c.expected);
  }
}

// The end of the data serves as the missing line end once, so a last value needs no LF. The next
// statement then fails, as EndOfFile checks.
TEST_F(ScannerTest, EndOfDataDeliversOneLineEnd) {
  const std::vector<ScriptCase> cases = {
      {"last line without LF", "5", {"I"}, {{I(5)}}},
      {"trailing blanks without LF", "5   ", {"I"}, {{I(5)}}},
      {"continuation reaches the last line", "1\n2", {"II"}, {{I(1), I(2)}}},
      {"text ends at the end", "abc", {"T"}, {{T("abc")}}},
      {"quoted text ends at the end", "'abc'", {"T"}, {{T("abc")}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.data, c.statements), c.expected);
  }
}

// A value that was read does not save the statement if the skip to the line end runs into the end
// of the data: "5 6" with one target fails, while "5" and "5   " succeed. A statement without
// targets needs a real line end, so a bare "header" fails too.
TEST_F(ScannerTest, EndOfFile) {
  const struct {
    const char* what;
    std::string data;
    std::vector<std::string> statements;
    // Number of the statement that must fail, counted from 1; those before it are expected to
    // succeed.
    int32_t failing;
  } cases[] = {
      {"empty file", "", {"I"}, 1},
      {"only a line end", "\n", {"I"}, 1},
      {"only blank lines", "\n  \n", {"I"}, 1},
      {"read after the last line", "5\n", {"I", "I"}, 2},
      {"read after a last line without LF", "5", {"I", "R"}, 2},
      {"skip meets the end", "5 6", {"I"}, 1},
      {"fewer values than targets", "1 2\n", {"III"}, 1},
      {"inside a quoted value", "'abc\n", {"T"}, 1},
      {"inside a quoted value without LF", "'abc", {"T"}, 1},
      {"no targets on an empty file", "", {""}, 1},
      {"no targets on a last line without LF", "header", {""}, 1},
      {"no targets after the last line", "header\n", {"", ""}, 2},
      {"no targets after a value at the end", "5", {"I", ""}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_READ_FAILS(c.data, c.failing, "End of file", c.statements);
  }
}

TEST_F(ScannerTest, ItemNumberCountsTargets) {
  EXPECT_READ_FAILS("5 ! note\n", 1, "Bad integer for item 2 in list input", "II");
  // Counting starts again with each statement: x is the second item of the second one.
  EXPECT_READ_FAILS("1\n2 x\n", 2, "Bad integer for item 2 in list input", "I", "II");
  // Nulls count as items: two from the commas and two from "2*" make x the fifth.
  EXPECT_READ_FAILS(",,2*\nx\n", 1, "Bad integer for item 5 in list input", "IIIII");
}

}  // namespace
}  // namespace tolvane_test
