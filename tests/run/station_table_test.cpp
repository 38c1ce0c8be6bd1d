// The station table's sizing: rows for a positive count only, and the size
// check made before any column exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "run/station_table.h"
#include "test_support.h"

namespace tolvane {
namespace {

// Checks the table built by create_station_table across three ranges of count: a small positive
// one, zero and below, and one so large that the process exits instead of returning a table.
TEST(StationTable, RowsStartBlankAndZero) {
  const StationTable table = create_station_table(3);
  // Stops the test on a mismatch, since the loop below indexes rows 0 to 2.
  ASSERT_EQ(table.rows, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::all_of(table.station_id[i].begin(), table.station_id[i].end(),
                            [](char c) { return c == ' '; }));
    EXPECT_TRUE(std::all_of(table.data_file[i].begin(), table.data_file[i].end(),
                            [](char c) { return c == ' '; }));
    EXPECT_EQ(table.latitude[i], 0.0);
    EXPECT_EQ(table.longitude[i], 0.0);
  }
}

TEST(StationTable, ACountOfZeroOrBelowHasNoRowsButColumnsExist) {
  // The lowest int32_t is written as a subtraction because 2147483648 does not fit an int, and a
  // wider literal would break the list's single deduced type.
  for (const int32_t count : {0, -1, -2147483647 - 1}) {
    const StationTable table = create_station_table(count);
    EXPECT_EQ(table.rows, 0);
    EXPECT_NE(table.station_id, nullptr);
    EXPECT_NE(table.data_file, nullptr);
  }
}

TEST(StationTable, AColumnBeyondTheSignedRangeEndsTheRunBeforeAnyAllocation) {
  ::testing::FLAGS_gtest_death_test_style = "fast";
  for (const int32_t count : {17895698, 2147483647}) {
    // The call runs in a forked child, so its exit with status 2 leaves the test program running;
    // the anchored pattern rejects extra text on standard error.
    EXPECT_EXIT(create_station_table(count), ::testing::ExitedWithCode(2),
                tolvane_test::exactly("tolvane runtime error: Attempt to allocate negative amount "
                                      "of memory. Possible integer overflow\n"));
  }
}

}  // namespace
}  // namespace tolvane
