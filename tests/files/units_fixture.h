// A test of the connections with the console units set up, a scratch
// directory, and every unit closed again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "files/connections.h"
#include "files/test_interface.h"
#include "test_support.h"

namespace tolvane {

class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    init_units();
  }
  // The parent keeps what a dying child wrote into buffers; drop it, so that a
  // refused write is not met again here and taken for a failure of this run.
  void TearDown() override {
    for (const int32_t unit : {11, 20, 21, 22, 23}) {
      if (Connection* c = find_unit(unit); c != nullptr)
        files_test_interface::drop_pending_output(*c);
    }
    close_units();
  }
  tolvane_test::TempDir dir;
};

}  // namespace tolvane
