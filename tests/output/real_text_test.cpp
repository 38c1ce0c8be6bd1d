// The texts of reals in the data-line field and in the general form, case by
// case; each field must fill exactly its columns and nothing beyond.
#include "output/output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "output/test_interface.h"

namespace tolvane {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// A NaN is expected without a sign even when negated, whereas an infinity shows its + or -.
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// The blanks and the text have to add up to the width of the field: 8 + 6 = 14 for 0.0000 in the
// data field, 2 + 18 + 5 = 25 for 29.500000000000000 in the general form.
struct TextCase {
  const char* name;
  double value;
  const char* text;
  int blanks_before;
  int blanks_after;
};

// The blank counts must not be negative, since the cast would turn such a count into a huge
// length.
std::string expected_field(const TextCase& c) {
  return std::string(static_cast<std::size_t>(c.blanks_before), ' ') + c.text +
         std::string(static_cast<std::size_t>(c.blanks_after), ' ');
}

// Runs a field writer on a buffer with guard bytes on both sides, so that a
// writer that strays outside its columns is caught.
template <typename Writer>
std::string written(int width, Writer writer) {
  // Four guard bytes lie before the field and the rest of the 40 after it: 22 for a width of 14,
  // 11 for a width of 25.
  char buffer[40];
  std::memset(buffer, '#', sizeof buffer);
  writer(buffer + 4);
  // Lengths are given explicitly because nothing here ends the buffer with a null.
  const std::string guards(buffer, 4);
  const std::string tail(buffer + 4 + width, sizeof buffer - 4 - static_cast<std::size_t>(width));
  // The joined guards must still be 40 - width '#' characters. The check is a non-fatal one
  // because a fatal assertion cannot be used in a function that returns a value.
  EXPECT_EQ(guards + tail, std::string(sizeof buffer - static_cast<std::size_t>(width), '#'));
  return std::string(buffer + 4, static_cast<std::size_t>(width));
}

// Ties go away from zero: 0.03125 is 312.5 units of the fourth decimal and becomes 313, where
// rounding to even would give 312. The width counts after rounding: 999999999.99995 would become
// 1000000000.0000, 15 characters for 14 columns, so the field is all asterisks. A negative number
// has one digit less to spend, as its sign takes a column, and it keeps that sign even when it
// rounds to zero.
const TextCase DATA_FIELD_CASES[] = {
    {"zero", 0.0, "0.0000", 8, 0},
    {"negative zero", -0.0, "-0.0000", 7, 0},
    {"half", 0.5, "0.5000", 8, 0},
    {"negative one and a half", -1.5, "-1.5000", 7, 0},
    {"rounds up at the fifth decimal", 123.45678, "123.4568", 6, 0},
    {"exact half-way 1/32", 0.03125, "0.0313", 8, 0},
    {"exact half-way 5/32", 0.15625, "0.1563", 8, 0},
    {"exact half-way 3/32", 0.09375, "0.0938", 8, 0},
    {"negative exact half-way", -2.40625, "-2.4063", 7, 0},
    {"just above half a unit", 0.00005, "0.0001", 8, 0},
    {"just below half a unit", 0.00004999, "0.0000", 8, 0},
    {"negative value shown as zero", -0.00001, "-0.0000", 7, 0},
    {"carry into a new digit", 9.99996, "10.0000", 7, 0},
    {"carry into the units", 0.99995, "1.0000", 8, 0},
    {"carry fills the field", 99999999.99996, "100000000.0000", 0, 0},
    {"largest that fits", 999999999.9999, "999999999.9999", 0, 0},
    {"most negative that fits", -99999999.9999, "-99999999.9999", 0, 0},
    {"positive limit", 999999999.99995, "**************", 0, 0},
    {"negative limit", -99999999.99996, "**************", 0, 0},
    {"a billion", 1e9, "**************", 0, 0},
    {"largest finite", std::numeric_limits<double>::max(), "**************", 0, 0},
    {"smallest positive", std::numeric_limits<double>::denorm_min(), "0.0000", 8, 0},
    {"negative smallest", -std::numeric_limits<double>::denorm_min(), "-0.0000", 7, 0},
    {"positive infinity", INF, "+Infinity", 5, 0},
    {"negative infinity", -INF, "-Infinity", 5, 0},
    {"NaN", NAN_VALUE, "NaN", 11, 0},
    {"negative NaN", -NAN_VALUE, "NaN", 11, 0},
};

// Both routes to the field: the digit string with its second rounding, and
// the integer route that write_float takes for this field.
TEST(DataFieldText, BothRoutesWriteEachCase) {
  for (const TextCase& c : DATA_FIELD_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(written(14,
                      [&](char* out) {
                        output_test_interface::write_float_by_digits(out, DATA_FIELD, c.value);
                      }),
              expected_field(c));
    // Each route is compared on its own with the expected field, so a failure tells which of the
    // two strayed.
    EXPECT_EQ(written(14, [&](char* out) { write_float(out, DATA_FIELD, c.value); }),
              expected_field(c));
  }
}

// From one tenth to below 10^17 the point moves within 17 digits: 29.5 gets 15 decimals, 1e16
// none, and five blanks follow. Other finite values except zero take the exponent form with 18
// digits. The 23-digit case pins rounding in two steps: its digits end 484 499999 6..., which at
// 23 digits becomes 484 500000 and then, as a tie, 485 at 17 digits; a single rounding of the
// exact value would give 484.
const TextCase GENERAL_CASES[] = {
    {"latitude", 29.5, "29.500000000000000", 2, 5},
    {"negative longitude", -80.5, "-80.500000000000000", 1, 5},
    {"one", 1.0, "1.0000000000000000", 2, 5},
    {"17 digits of a binary value", 45.123, "45.122999999999998", 2, 5},
    {"negative, 17 digits", -33.7489, "-33.748899999999999", 1, 5},
    {"one tenth, fixed", 0.1, "0.10000000000000001", 1, 5},
    {"below one, negative", -0.5, "-0.50000000000000000", 0, 5},
    {"zero", 0.0, "0.0000000000000000", 2, 5},
    {"negative zero", -0.0, "-0.0000000000000000", 1, 5},
    {"ten to the sixteenth", 1e16, "10000000000000000.", 2, 5},
    {"largest below 10^17", 99999999999999984.0, "99999999999999984.", 2, 5},
    {"largest below one tenth", std::nextafter(0.1, 0.0), "9.99999999999999917E-002", 1, 0},
    {"small, exponent form", 0.05, "5.00000000000000028E-002", 1, 0},
    {"ten to the seventeenth", 1e17, "1.00000000000000000E+017", 1, 0},
    {"negative, three-digit exponent", -1e-300, "-1.00000000000000003E-300", 0, 0},
    {"largest finite", std::numeric_limits<double>::max(), "1.79769313486231571E+308", 1, 0},
    {"smallest positive", std::numeric_limits<double>::denorm_min(), "4.94065645841246544E-324", 1,
     0},
    {"exact half-way at the 17th digit", 1125899906842624.25, "1125899906842624.3", 2, 5},
    {"half-way only in the 23-digit string", 7.24089576921804844999996930710040032863616943359375,
     "7.2408957692180485", 2, 5},
    {"positive infinity", INF, "+Infinity", 16, 0},
    {"negative infinity", -INF, "-Infinity", 16, 0},
    {"NaN", NAN_VALUE, "NaN", 22, 0},
    {"negative NaN", -NAN_VALUE, "NaN", 22, 0},
};

TEST(GeneralFormText, WritesEachCase) {
  for (const TextCase& c : GENERAL_CASES) {
    SCOPED_TRACE(c.name);
    // The 25 columns include the five trailing blanks, so a writer has to put them there; a column
    // left alone would still show '#'.
    EXPECT_EQ(written(25, [&](char* out) { write_float(out, GENERAL_FIELD, c.value); }),
              expected_field(c));
  }
}

// The fixed rendering and the exponent form on their own, with descriptions
// other than the ones the general form derives.
TEST(FloatForms, OtherWidthsAndDecimals) {
  // After the form come the width, the decimals and the exponent digits, the last being 0 for the
  // fixed form.
  const FieldDescription two_decimals{FORM_FIXED, 6, 2, 0};
  // 0.125 is exact in binary, so at two decimals it is a true tie and goes up.
  EXPECT_EQ(written(6, [&](char* out) { write_float(out, two_decimals, 0.125); }), "  0.13");
  EXPECT_EQ(written(6, [&](char* out) { write_float(out, two_decimals, -0.004); }), " -0.00");
  // Rounding carries into a new digit, and 1000.00 needs seven columns where there are six.
  EXPECT_EQ(written(6, [&](char* out) { write_float(out, two_decimals, 999.996); }), "******");
  EXPECT_EQ(written(6, [&](char* out) { write_float(out, two_decimals, -0.5); }), " -0.50");
  // No room for the 0 before the point: it is left out, not a digit.
  const FieldDescription narrow{FORM_FIXED, 4, 3, 0};
  EXPECT_EQ(written(4, [&](char* out) { write_float(out, narrow, 0.25); }), ".250");
  // Even without the 0, -.250 needs five columns, and the sign is not dropped to make it fit.
  EXPECT_EQ(written(4, [&](char* out) { write_float(out, narrow, -0.25); }), "****");
  // The layout the general form shows for very large and small values: a sign column, one digit,
  // the point, 17 decimals and E with a sign and three digits, 1 + 1 + 1 + 17 + 5 = 25.
  const FieldDescription exponent{FORM_EXPONENT, 25, 17, 3};
  EXPECT_EQ(written(25, [&](char* out) { write_float(out, exponent, 123.0); }),
            " 1.23000000000000000E+002");
  // With the minus sign in the first column all 25 are used; an exponent of zero is written +000.
  EXPECT_EQ(written(25, [&](char* out) { write_float(out, exponent, -2.5); }),
            "-2.50000000000000000E+000");
}

}  // namespace
}  // namespace tolvane
