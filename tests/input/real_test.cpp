// Real values: accepted forms with their values (the reference value of a
// decimal text is the C library's correctly rounded strtod), infinities and
// NaNs, signed zeros, and every failure with its item number.
#include <limits>

#include "input/reader_harness.h"

namespace tolvane_test {
namespace {

using RealTest = ReaderTest;

// Expected both for the spelled forms such as "inf" and for decimals too large for a double, such
// as "1e400".
constexpr double INF = std::numeric_limits<double>::infinity();
// NaN is unequal to itself under plain ==, so the rows that expect it rely on Statement's
// comparison accepting two NaNs as a match.
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// A sign can open the exponent without a letter: "1.5-3" is 1.5 x 10^-3 and "15-4" is 15 x 10^-4,
// both 0.0015. A point with no digits is zero and keeps its sign. An exponent of any length is
// accepted and ends in infinity or zero, except that a zero mantissa stays zero. A comma separates
// values and is no decimal point, so "1,5" fills two targets.
TEST_F(RealTest, AcceptedForms) {
  const struct {
    const char* data;
    // One letter for each target of the statement, so "RRR" asks for three reals.
    const char* targets;
    Statement expected;
  } cases[] = {
      {"1500", "R", {R("1500")}},
      {"1500.", "R", {R("1500")}},
      {"1.5e3", "R", {R("1500")}},
      {"1.5E+3", "R", {R("1500")}},
      {"1.5d3", "R", {R("1500")}},
      {"1.5D+3", "R", {R("1500")}},
      {"15e2", "R", {R("1500")}},
      {"1.5+3", "R", {R("1500")}},
      {"1.5-3", "R", {R("0.0015")}},
      {"15-4", "R", {R("0.0015")}},
      {".5", "R", {R("0.5")}},
      {"-.5", "R", {R("-0.5")}},
      {"+.5e1", "R", {R("5")}},
      {"5", "R", {R("5")}},
      {"0.1", "R", {R("0.1")}},
      {"-0.532", "R", {R("-0.532")}},
      {"1.5e-3", "R", {R("0.0015")}},
      {"00000.000001230", "R", {R("1.23e-6")}},
      {".", "R", {R(0.0)}},
      {"+.", "R", {R(0.0)}},
      {".e5", "R", {R(0.0)}},
      {"-.", "R", {R(-0.0)}},
      {"-0", "R", {R(-0.0)}},
      {"-0.000e999", "R", {R(-0.0)}},
      {"1e400", "R", {R(INF)}},
      {"-1e400", "R", {R(-INF)}},
      {"1e-400", "R", {R(0.0)}},
      {"-1e-400", "R", {R(-0.0)}},
      {"1e+000000000000000000000000000000005", "R", {R("1e5")}},
      {"1e99999999999999999999999999", "R", {R(INF)}},
      {"-1e-99999999999999999999999999", "R", {R(-0.0)}},
      {"0e99999999999999999999999999", "R", {R(0.0)}},
      {"inf", "R", {R(INF)}},
      {"Inf", "R", {R(INF)}},
      {"INFINITY", "R", {R(INF)}},
      {"+Infinity", "R", {R(INF)}},
      {"-inf", "R", {R(-INF)}},
      {"nan", "R", {R(NAN_VALUE)}},
      {"NaN", "R", {R(NAN_VALUE)}},
      {"-NaN", "R", {R(NAN_VALUE)}},
      {"3*inf", "RRR", {R(INF), R(INF), R(INF)}},
      {"2*-iNf", "RR", {R(-INF), R(-INF)}},
      {"2*1.5", "RR", {R("1.5"), R("1.5")}},
      {"2*.5", "RR", {R("0.5"), R("0.5")}},
      {"2*", "RR", {UNCHANGED, UNCHANGED}},
      {"1,5", "RR", {R("1"), R("5")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    // The line end is added here, so the rows hold the bare value.
    EXPECT_EQ(read_one(std::string(c.data) + "\n", c.targets), c.expected);
  }
}

// Comparing with == cannot tell -0.0 from 0.0, so the sign bits are tested directly.
TEST_F(RealTest, SignOfInfinityAndZero) {
  const Statement values = read_one("-inf -0 -1e-999 +0 -nan\n", "RRRRR");
  EXPECT_TRUE(std::signbit(values[0].real));
  EXPECT_TRUE(std::signbit(values[1].real));
  // The value underflows to zero but must keep its minus sign.
  EXPECT_TRUE(std::signbit(values[2].real));
  EXPECT_FALSE(std::signbit(values[3].real));
  // Only being a NaN is required; the sign of "-nan" is left open.
  EXPECT_TRUE(std::isnan(values[4].real));
}

// A good value stands before each bad one, so the message must name item 2 and not just the first
// item.
TEST_F(RealTest, Failures) {
  const std::string bad = "Bad real number in item 2 of list input";
  const std::string zero = "Zero repeat count in item 2 of list input";
  const std::string too_many = "Repeat count overflow in item 2 of list input";
  const struct {
    const char* value;
    // Refers to one of the three strings above, which outlive the loop.
    const std::string& message;
  } cases[] = {
      {"infin", bad},   {"nan(1)", bad},    {"nanx", bad},
      {"1q3", bad},     {"1.5.2", bad},     {"1e", bad},
      {"1e+", bad},     {"1e5.0", bad},     {"e5", bad},
      {"abc", bad},     {"'1.5'", bad},     {"1.5*2", bad},
      {".5*2", bad},    {"+", bad},         {"-", bad},
      {"1.5e3e2", bad}, {"i", bad},         {"in", bad},
      {"infx", bad},    {"infinityx", bad}, {"na", bad},
      {"1-", bad},      {"1.5+", bad},      {"1d", bad},
      {"--1", bad},     {"+-1", bad},       {"1e--5", bad},
      {"5!", bad},      {"-3*5", bad},      {"3*e5", bad},
      {"3*x", bad},     {"3*+", bad},       {"1e5*2", bad},
      {"..5", bad},     {"+e5", bad},       {"1.5e3x", bad},
      {"0*1.5", zero},  {"0*", zero},       {"200000001*1", too_many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_READ_FAILS("1 " + std::string(c.value) + "\n", 1, c.message, "RR");
  }
}

// Integer text suits a real target, but real text does not suit an integer one. The two messages
// also word the item number differently.
TEST_F(RealTest, ValuesOfOtherKinds) {
  EXPECT_EQ(read_one("5 -7\n", "RR"), (Statement{R("5"), R("-7")}));
  EXPECT_READ_FAILS("1.5\n", 1, "Bad integer for item 1 in list input", "I");
  EXPECT_READ_FAILS("inf\n", 1, "Bad integer for item 1 in list input", "I");
  EXPECT_READ_FAILS("abc\n", 1, "Bad real number in item 1 of list input", "R");
}

}  // namespace
}  // namespace tolvane_test
