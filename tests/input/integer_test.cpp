// Integer values: accepted forms, the symmetric range, repeat counts and every
// failure with its item number.
#include "input/reader_harness.h"

namespace tolvane_test {
namespace {

using IntegerTest = ReaderTest;

TEST_F(IntegerTest, AcceptedForms) {
  // The range is judged by value, not by digit count, so thirty digits with leading zeros still
  // give 2147483647. A sign belongs after the star, and a count may exceed the targets: "007*1"
  // offers seven values and two are taken. 200000000 is the largest count accepted, as one more
  // fails below.
  const struct {
    const char* data;
    const char* targets;
    Statement expected;
  } cases[] = {
      {"42", "I", {I(42)}},
      {"+42", "I", {I(42)}},
      {"-0042", "I", {I(-42)}},
      {"0", "I", {I(0)}},
      {"-0", "I", {I(0)}},
      {"2147483647", "I", {I(2147483647)}},
      {"-2147483647", "I", {I(-2147483647)}},
      {"000000000000000000002147483647", "I", {I(2147483647)}},
      {"3*-5", "III", {I(-5), I(-5), I(-5)}},
      {"2*+5", "II", {I(5), I(5)}},
      {"007*1", "II", {I(1), I(1)}},
      {"200000000*5", "I", {I(5)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(read_one(std::string(c.data) + "\n", c.targets), c.expected);
  }
}

TEST_F(IntegerTest, Failures) {
  // Every message names item 2 because the loop puts a good "1 " in front of each value.
  const std::string bad = "Bad integer for item 2 in list input";
  // -2147483648 overflows although it fits in 32 bits, because the range is symmetric around zero.
  const std::string overflow = "Integer overflow while reading item 2";
  const std::string zero = "Zero repeat count in item 2 of list input";
  const std::string too_many = "Repeat count overflow in item 2 of list input";
  const struct {
    const char* value;
    // A reference to one of the strings above, which must therefore outlive the table.
    const std::string& message;
  } cases[] = {
      {"2147483648", overflow},
      {"-2147483648", overflow},
      {"+99999999999999999999999999", overflow},
      {"12.5", bad},
      {"1e3", bad},
      {"12abc", bad},
      {"'7'", bad},
      {"\"7\"", bad},
      {"- 5", bad},
      {"+", bad},
      {"-", bad},
      {"1+2", bad},
      {"5!", bad},
      {"inf", bad},
      {"nan", bad},
      {"abc", bad},
      {"*5", bad},
      {"-3*5", bad},
      {"3*x", bad},
      {"3*+", bad},
      {"3*-x", bad},
      {"3*'5'", bad},
      {"3*5*2", bad},
      {"12345678901x", bad},  // the syntax is judged before the range
      {"0*5", zero},
      {"00*", zero},
      {"200000001*5", too_many},
      {"99999999999999999999*", too_many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The first target takes the 1 and the second meets the bad value. "00*" and the twenty-digit
    // count fail on the count itself, though no value follows the star.
    EXPECT_READ_FAILS("1 " + std::string(c.value) + "\n", 1, c.message, "II");
  }
}

}  // namespace
}  // namespace tolvane_test
