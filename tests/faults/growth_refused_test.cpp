// A record or a value buffer that cannot grow ends its statement: the locus
// of the statement and the platform's text, status 2.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "fault_plan.h"
#include "files/connections.h"
#include "input/free_format_reader.h"
#include "test_support.h"

namespace tolvane_test {
namespace {

using namespace tolvane;

const FaultPlan NEXT_ALLOCATION_REFUSED = {{CALL_ALLOCATE, "", 1, 0, ENOMEM}};

std::string refused(int line, int unit, const std::string& file) {
  return tolvane_test::failure(line, unit, file, "Cannot allocate memory");
}

class GrowthRefused : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    init_units();
  }
  void TearDown() override {
    remove_fault_plan();
    close_units();
  }
  TempDir dir;
};

TEST_F(GrowthRefused, ARecordLongerThanItsBuffer) {
  open_unit(statement(31, 21), 21, dir / "hs", STATUS_REPLACE, ACTION_WRITE);
  Connection& c = *find_unit(21);
  record_begin(c);
  // The record buffer holds 512 bytes; 600 need it to grow.
  EXPECT_EXIT(
      (install_fault_plan(NEXT_ALLOCATION_REFUSED), record_extend(statement(48, 21), c, 600)),
      ::testing::ExitedWithCode(2), exactly(refused(48, 21, dir / "hs")));
  // With memory to spare the same record is built.
  std::memset(record_extend(statement(48, 21), c, 600), 'x', 600);
  EXPECT_EQ(c.record.size, 600u);
}

TEST_F(GrowthRefused, AValueLongerThanTheValueBuffer) {
  write_file(dir / "data", "'" + std::string(1000, 'v') + "' 5\n");
  open_unit(statement(51, 11), 11, dir / "data", STATUS_OLD, ACTION_READ);
  TextField text = blank_text();
  ReadStatement st = begin_read(11, 55);
  EXPECT_EXIT((install_fault_plan(NEXT_ALLOCATION_REFUSED), read_item(st, text)),
              ::testing::ExitedWithCode(2), exactly(refused(55, 11, dir / "data")));
  // With memory to spare the same value is read. (The dying child moved the
  // descriptor's offset it shared with this process: open the file afresh.)
  close_unit(statement(61, 11), 11);
  open_unit(statement(51, 11), 11, dir / "data", STATUS_OLD, ACTION_READ);
  st = begin_read(11, 55);
  read_item(st, text);
  end_read(st);
  EXPECT_EQ(std::string(text.data(), text.size()), std::string(120, 'v'));
}

}  // namespace
}  // namespace tolvane_test
