// Values read whole from the stream buffer (the common case, which the typed
// targets take without the general driver), followed by every kind of
// separator, and values just beyond what that case takes, which the full
// syntax reads: both must give what the syntax says, and leave the statement
// at the same place.
#include "input/reader_harness.h"

namespace tolvane_test {
namespace {

using CommonCaseTest = ReaderTest;

const Value U = UNCHANGED;

TEST_F(CommonCaseTest, SeparatorsAfterAValue) {
  const std::vector<ScriptCase> cases = {
      {"blanks before the next value",
       "12   -3.5  'x'  4\n",
       {"IRTI"},
       {{I(12), R("-3.5"), T("x"), I(4)}}},
      {"blanks before a comma", "12  ,2.5  ,'x' ,4\n", {"IRTI"}, {{I(12), R("2.5"), T("x"), I(4)}}},
      {"blanks, comma, null",
       "12 , ,2.5 , ,'x' , ,4\n",
       {"IIRRTTI"},
       {{I(12), U, R("2.5"), U, T("x"), U, I(4)}}},
      {"blanks before a slash", "12  / 5\n", {"II"}, {{I(12), U}}},
      {"blanks before a line end",
       "12  \n2.5 \n'x' \n4\n",
       {"IRTI"},
       {{I(12), R("2.5"), T("x"), I(4)}}},
      {"blanks then a tab", "12 \t5\n", {"II"}, {{I(12), I(5)}}},
      {"a tab", "12\t2.5\t'x'\t4\n", {"IRTI"}, {{I(12), R("2.5"), T("x"), I(4)}}},
      {"a semicolon", "12;2.5;'x';4\n", {"IRTI"}, {{I(12), R("2.5"), T("x"), I(4)}}},
      {"a slash", "12/5\n", {"II"}, {{I(12), U}}},
      {"a quoted value then a slash", "'x'/5\n", {"TI"}, {{T("x"), U}}},
      {"LF ends the statement's line",
       "12\n2.5\n'x'\n4\n",
       {"I", "R", "T", "I"},
       {{I(12)}, {R("2.5")}, {T("x")}, {I(4)}}},
      {"CR LF ends the statement's line",
       "12\r\n2.5\r\n'x'\r\n4\r\n",
       {"I", "R", "T", "I"},
       {{I(12)}, {R("2.5")}, {T("x")}, {I(4)}}},
      {"a lone CR separates", "12\r2.5\r'x'\r4\n", {"IRTI"}, {{I(12), R("2.5"), T("x"), I(4)}}},
      {"a lone CR does not end the line", "'x'\r5\n6\n", {"T", "I"}, {{T("x")}, {I(6)}}},
      {"blanks to the end of the data", "12   ", {"I"}, {{I(12)}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.data, c.statements), c.expected);
  }
}

TEST_F(CommonCaseTest, ValuesAtTheLimitsOfTheCommonCase) {
  // 2^64 + 5: twenty digits that wrap around a 64-bit accumulator to 5.
  const std::string twenty_digits = "18446744073709551621";
  const std::vector<ScriptCase> cases = {
      {"nine and ten digits",
       "999999999 -1234567890 +0000000007\n",
       {"III"},
       {{I(999999999), I(-1234567890), I(7)}}},
      {"19 and 20 digits",
       "1234567890123456789 -1234567890.123456789 " + twenty_digits + "\n",
       {"RRR"},
       {{R("1234567890123456789"), R("-1234567890.123456789"), R(twenty_digits.c_str())}}},
      {"digits beyond 2^53",
       "9007199254740993 0.9007199254740993\n",
       {"RR"},
       {{R("9007199254740993"), R("0.9007199254740993")}}},
      {"a point at either end", "5. +.5 -0.\n", {"RRR"}, {{R("5"), R("0.5"), R(-0.0)}}},
      {"an exponent", "2.5e1 2.5-1\n", {"RR"}, {{R("25"), R("0.25")}}},
      {"a doubled delimiter", "'ab''cd' 5\n", {"TI"}, {{T("ab'cd"), I(5)}}},
      {"a line end inside the quotes", "'ab\ncd' 5\n", {"TI"}, {{T("abcd"), I(5)}}},
      {"the other quote inside", "\"it's\" 5\n", {"TI"}, {{T("it's"), I(5)}}},
      {"an exclamation mark after the quotes", "'ab'!cd 5\n", {"TTI"}, {{T("ab"), T("!cd"), I(5)}}},
      {"an empty quoted value", "'' 5\n", {"TI"}, {{T(""), I(5)}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.data, c.statements), c.expected);
  }
}

// The conversion's data record, two in a row with the next line after them.
TEST_F(CommonCaseTest, DataRecords) {
  const std::string data =
      "'2011-01-01T00:06' 2011  1  1  0  6 0  0.6138  6.0153  8.56  -0.142\n"
      "'2011-01-01T00:12' 2011  1  1  0 12 0  0.6   6.01  8.5601  -0.1 13 14\n"
      "7\n";
  EXPECT_EQ(read(data, {"TIIIIIIRRRR", "TIIIIIIRRRR", "I"}),
            (std::vector<Statement>{{T("2011-01-01T00:06"), I(2011), I(1), I(1), I(0), I(6), I(0),
                                     R("0.6138"), R("6.0153"), R("8.56"), R("-0.142")},
                                    {T("2011-01-01T00:12"), I(2011), I(1), I(1), I(0), I(12), I(0),
                                     R("0.6"), R("6.01"), R("8.5601"), R("-0.1")},
                                    {I(7)}}));
}

// The same records with the end of the stream buffer at every byte of the
// first: a value, or the blanks after it, may end just where a refill starts.
// A full buffer of other bytes follows, so a refill leaves nothing of the
// buffer before it.
TEST_F(CommonCaseTest, DataRecordsAcrossARefill) {
  const std::string record =
      "'2011-01-01T00:06' 2011  1  1  0  6 0  0.6138  6.0153  8.56  -0.142\n";
  const Statement expected = {
      T("2011-01-01T00:06"), I(2011),     I(1),      I(1),       I(0), I(6), I(0),
      R("0.6138"),           R("6.0153"), R("8.56"), R("-0.142")};
  const std::size_t buffer = tolvane::FILE_BUFFER_SIZE;
  for (std::size_t first = buffer - record.size() - 1; first <= buffer + 1; ++first) {
    SCOPED_TRACE("record starts at byte " + std::to_string(first));
    const std::string data =
        std::string(first - 1, 'h') + "\n" + record + record + "7\n" + std::string(buffer, 'z');
    ASSERT_EQ(read(data, {"", "TIIIIIIRRRR", "TIIIIIIRRRR", "I"}),
              (std::vector<Statement>{{}, expected, expected, {I(7)}}));
  }
}

}  // namespace
}  // namespace tolvane_test
