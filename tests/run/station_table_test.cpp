// The station table's sizing: rows for a positive count only, and the size
// check made before any column exists.
#include <gtest/gtest.h>

#include <algorithm>

#include "run/station_table.h"
#include "test_support.h"

namespace tolvane {
namespace {

TEST(StationTable, RowsStartBlankAndZero) {
  const StationTable table = create_station_table(3);
  ASSERT_EQ(table.rows, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::all_of(table.stnid[i].begin(), table.stnid[i].end(),
                            [](char c) { return c == ' '; }));
    EXPECT_TRUE(std::all_of(table.filename[i].begin(), table.filename[i].end(),
                            [](char c) { return c == ' '; }));
    EXPECT_EQ(table.lat[i], 0.0);
    EXPECT_EQ(table.lon[i], 0.0);
  }
}

TEST(StationTable, ACountOfZeroOrBelowHasNoRowsButColumnsExist) {
  for (const int32_t count : {0, -1, -2147483647 - 1}) {
    const StationTable table = create_station_table(count);
    EXPECT_EQ(table.rows, 0);
    EXPECT_NE(table.stnid, nullptr);
    EXPECT_NE(table.filename, nullptr);
  }
}

TEST(StationTable, AColumnBeyondTheSignedRangeEndsTheRunBeforeAnyAllocation) {
  ::testing::FLAGS_gtest_death_test_style = "fast";
  for (const int32_t count : {17895698, 2147483647}) {
    EXPECT_EXIT(create_station_table(count), ::testing::ExitedWithCode(2),
                tolvane_test::exactly("tolvane runtime error: Attempt to allocate negative amount "
                                      "of memory. Possible integer overflow\n"));
  }
}

}  // namespace
}  // namespace tolvane
