// Data lines: six integer fields of 6 columns and the 14-column real, with no
// blank of their own, and the line end right after column 50.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "output/output.h"
#include "output/test_interface.h"
#include "test_support.h"

namespace tolvane {
namespace {

using tolvane_test::read_file;
using tolvane_test::TempDir;

struct IntegerCase {
  int32_t value;
  const char* text;
  // Together with the length of the text this makes six: "-5" has 4 blanks before it.
  int blanks_before;
};

// The minus sign takes a column, so the field holds -99999 to 999999, and one step beyond either
// limit turns into asterisks.
TEST(IntegerField, SixColumnsRightAlignedOrAsterisks) {
  // The smallest value is written as a difference because 2147483648 does not fit an int.
  const IntegerCase cases[] = {
      {2011, "2011", 2},
      {7, "7", 5},
      {0, "0", 5},
      {-5, "-5", 4},
      {999999, "999999", 0},
      {-99999, "-99999", 0},
      {1000000, "******", 0},
      {-100000, "******", 0},
      {-2147483647 - 1, "******", 0},
      {2147483647, "******", 0},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.value);
    // Six columns with two guard characters on each side; a write outside the field would replace
    // a '#'.
    char buffer[10];
    std::memset(buffer, '#', sizeof buffer);
    output_test_interface::write_integer_field(buffer + 2, 6, c.value);
    EXPECT_EQ(std::string(buffer, sizeof buffer),
              "##" + std::string(static_cast<std::size_t>(c.blanks_before), ' ') + c.text + "##");
  }
}

// The C library's right-aligned decimal, or asterisks when it is wider.
std::string printf_field(int32_t value, int width) {
  // Room for the longest int32_t text, 11 characters with its sign, and the terminating zero. A
  // width above 15 would not fit.
  char text[16];
  // The width is only a minimum for snprintf, so a number that is too long comes out whole and the
  // length check below can detect it.
  std::snprintf(text, sizeof text, "%*d", width, value);
  const std::string field(text);
  return static_cast<int>(field.size()) > width ? std::string(static_cast<std::size_t>(width), '*')
                                                : field;
}

// Every value around the limits of the 6-column field, and a spread of values
// in every width from 1 to 11, against the C library.
TEST(IntegerField, AgreesWithPrintf) {
  std::vector<std::pair<int32_t, int>> cases;
  for (int32_t v = -1100000; v <= 1100000; ++v) cases.emplace_back(v, 6);
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::vector<int32_t> spread = {0,   -1,        9,          -9,         10,
                                 -10, 999999999, -999999999, 1000000000, -1000000000};
  spread.push_back(std::numeric_limits<int32_t>::max());
  // Its 11 characters fill the widest field tested exactly.
  spread.push_back(std::numeric_limits<int32_t>::min());
  // Shifting by 0 to 31 bits spreads the values over all lengths; unshifted ones would mostly have
  // nine or ten digits.
  for (int i = 0; i < 20000; ++i) spread.push_back(static_cast<int32_t>(rng()) >> (rng() % 32));
  for (const int32_t v : spread) {
    for (int width = 1; width <= 11; ++width) cases.emplace_back(v, width);
  }
  int failures = 0;
  for (const auto& [value, width] : cases) {
    // Two guards before the field and, at the greatest width of 11, three after it.
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    output_test_interface::write_integer_field(buffer + 2, width, value);
    const std::string expected =
        "##" + printf_field(value, width) +
        std::string(sizeof buffer - 2 - static_cast<std::size_t>(width), '#');
    // Each mismatch is counted, but only the first five are printed, so a broken writer does not
    // flood the log with over two million cases.
    if (std::string(buffer, sizeof buffer) != expected && ++failures <= 5) {
      ADD_FAILURE() << value << " in " << width << " columns: ["
                    << std::string(buffer, sizeof buffer) << "]";
    }
  }
  EXPECT_EQ(failures, 0);
}

// Gives each test a fresh file open on unit 22. A test closes the unit itself before it reads the
// file back.
class DataLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The units must be set up before open_unit uses one.
    init_units();
    path = dir / "tp_NDTolvane_NAVD88.IMEDS";
    open_unit(statement(36, 22), 22, path, STATUS_REPLACE, ACTION_WRITE);
  }
  void TearDown() override { close_units(); }

  TempDir dir;
  std::string path;
};

TEST_F(DataLine, WritesSevenFieldsAndTheLineEnd) {
  const int32_t date[6] = {2011, 7, 1, 12, 30, 0};
  // Mixes values that overflow with values that fill all six columns, so neighbouring fields
  // touch: "-99999" and "999999" appear as "-99999999999".
  const int32_t wide[6] = {1000000, -100000, -99999, 999999, -2147483647 - 1, -5};
  write_data_line(22, 57, date, 1.2345);
  write_data_line(22, 57, date, std::numeric_limits<double>::quiet_NaN());
  // With four decimals this needs 15 characters, one more than the field has, so asterisks appear.
  write_data_line(22, 57, date, 1e9);
  // Rounds to zero at four decimals but keeps its minus sign.
  write_data_line(22, 57, wide, -0.00001);
  // Passing a prepared prefix must give the same date columns as passing the six integers.
  write_data_line(22, 57, data_line_prefix(date), -1.5);
  close_unit(statement(63, 22), 22);
  const std::string date_fields = "  2011     7     1    12    30     0";
  EXPECT_EQ(read_file(path), date_fields + "        1.2345\r\n" +          //
                                 date_fields + "           NaN\r\n" +      //
                                 date_fields + "**************\r\n" +      //
                                 "************-99999999999******    -5" +  //
                                 "       -0.0000\r\n" +                    //
                                 date_fields + "       -1.5000\r\n");
}

// A data line is a statement of its own: a free-format line after it starts
// with its own first-item blank, and the data line adds none.
TEST_F(DataLine, MixesWithFreeFormatLines) {
  const int32_t fields[6] = {1999, 12, 31, 23, 59, 59};
  WriteStatement st = begin_write(22, 49);
  write_item(st, std::string_view("ST02"));
  write_item(st, 0.5);
  write_item(st, -45.25);
  // The free-format line is finished before the data line starts on the same unit.
  end_write(st);
  // Exactly half-way between two four-decimal values: the result is -2.4063, away from zero, where
  // rounding to even would give -2.4062.
  write_data_line(22, 57, fields, -2.40625);
  write_data_line(22, 57, fields, 123.45678);
  close_unit(statement(63, 22), 22);
  const std::string date_fields = "  1999    12    31    23    59    59";
  // Each real of the free-format line takes 25 columns, the last five blank, and one more blank
  // separates the items. The data lines begin directly with their first integer field.
  EXPECT_EQ(read_file(path), " ST02 " + std::string(" 0.50000000000000000") + std::string(5, ' ') +
                                 " " + " -45.250000000000000" + std::string(5, ' ') + "\r\n" +
                                 date_fields + std::string(7, ' ') + "-2.4063\r\n" + date_fields +
                                 std::string(6, ' ') + "123.4568\r\n");
}

}  // namespace
}  // namespace tolvane
