// Text values: unquoted and quoted forms, doubled delimiters, line ends inside
// quotes, the exclamation mark after a closing quote, repeat counts, cutting
// and padding to the 120-character target.
#include "input/reader_harness.h"

namespace tolvane_test {
namespace {

using TextTest = ReaderTest;

// Unquoted text ends at a separator or slash, so "2011/01/01" gives 2011 and leaves the other
// targets unchanged; in quotes the whole date is read. Line ends and lone CRs inside quotes
// vanish. Only a leading number with an asterisk is a count: "2*a*b" is "a*b" twice, and "12*A" is
// A.
TEST_F(TextTest, AcceptedForms) {
  // Ten characters more than the target holds, to show the cut at 120.
  const std::string long_value(130, 'x');
  const struct {
    // Includes the line end, since some values span several lines.
    std::string data;
    const char* targets;
    Statement expected;
  } cases[] = {
      {"abc def\n", "T", {T("abc")}},
      {"abc def\n", "TT", {T("abc"), T("def")}},
      {"a/b.txt x\n", "TT", {T("a"), UNCHANGED}},
      {"'a/b c.txt'\n", "T", {T("a/b c.txt")}},
      {"'it''s'\n", "T", {T("it's")}},
      {"\"say \"\"hi\"\"\"\n", "T", {T("say \"hi\"")}},
      {"\"it's\"\n", "T", {T("it's")}},
      {"'a\"b'\n", "T", {T("a\"b")}},
      {"' ,;/!\t'\n", "T", {T(" ,;/!\t")}},
      {"'abc\ndef'\n", "T", {T("abcdef")}},
      {"'abc\r\ndef'\n", "T", {T("abcdef")}},
      {"'a\rb\n\nc'\n", "T", {T("abc")}},
      {"''\n", "T", {T("")}},
      {"'''' x\n", "T", {T("'")}},
      {"'ab'!cd\n", "TT", {T("ab"), T("!cd")}},
      {"'a','b'\n", "TT", {T("a"), T("b")}},
      {"'a' , 'b'\n", "TT", {T("a"), T("b")}},
      {"'a'/'b'\n", "TT", {T("a"), UNCHANGED}},
      {"123\n", "T", {T("123")}},
      {"12ab\n", "T", {T("12ab")}},
      {"ab'cd\n", "T", {T("ab'cd")}},
      {"ab!cd\n", "T", {T("ab!cd")}},
      {"12.5\n", "T", {T("12.5")}},
      {"inf\n", "T", {T("inf")}},
      {"-5\n", "T", {T("-5")}},
      {"3*xy\n", "TTT", {T("xy"), T("xy"), T("xy")}},
      {"3*'x y'\n", "TTT", {T("x y"), T("x y"), T("x y")}},
      {"2*\"q\"\n", "TT", {T("q"), T("q")}},
      {"3*\n", "TTT", {UNCHANGED, UNCHANGED, UNCHANGED}},
      {"3*12\n", "TT", {T("12"), T("12")}},
      {"12*A\n", "T", {T("A")}},
      {"'12*A'\n", "T", {T("12*A")}},
      {"2*a*b\n", "TT", {T("a*b"), T("a*b")}},
      {long_value + "\n", "T", {T(std::string(120, 'x'))}},
      {"'" + long_value + "'\n", "T", {T(std::string(120, 'x'))}},
      {"2011/01/01 2011 1 1\n", "TIII", {T("2011"), UNCHANGED, UNCHANGED, UNCHANGED}},
      {"'2011/01/01' 2011 1 1\n", "TIII", {T("2011/01/01"), I(2011), I(1), I(1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(read_one(c.data, c.targets), c.expected);
  }
}

// A value may be of any length: the value buffer grows for it.
TEST_F(TextTest, VeryLongValues) {
  std::string quoted(200000, 'q');
  // This is the 120th character, the last one kept; the y after it must be cut. Both marks would
  // expose a cut that is off by one.
  quoted[119] = 'z';
  quoted[120] = 'y';
  // The final 7 shows that reading goes on correctly after both long values.
  const Statement values = read_one("'" + quoted + "' " + std::string(100000, 'u') + " 7\n", "TTI");
  EXPECT_EQ(values, (Statement{T(quoted.substr(0, 120)), T(std::string(120, 'u')), I(7)}));
  // The 5 stands at 10^-70001, and the exponent brings it back to 0.5. Dropping late digits or
  // capping the exponent too early would give another value.
  EXPECT_EQ(read_one("0." + std::string(70000, '0') + "5e70000\n", "R"), (Statement{R("0.5")}));
}

TEST_F(TextTest, Failures) {
  // Text directly after a closing quote is an error, except for the exclamation mark accepted
  // above.
  EXPECT_READ_FAILS("'abc'x\n", 1, "Invalid string input in item 1", "T");
  EXPECT_READ_FAILS("a 'abc'\"\n", 1, "Invalid string input in item 2", "TT");
  EXPECT_READ_FAILS("a 0*xy\n", 1, "Zero repeat count in item 2 of list input", "TT");
  EXPECT_READ_FAILS("a 200000001*xy\n", 1, "Repeat count overflow in item 2 of list input", "TT");
  // Quotes make a value text, so even '7' is refused by a numeric target.
  EXPECT_READ_FAILS("'x'\n", 1, "Bad real number in item 1 of list input", "R");
  EXPECT_READ_FAILS("'7'\n", 1, "Bad integer for item 1 in list input", "I");
}

}  // namespace
}  // namespace tolvane_test
