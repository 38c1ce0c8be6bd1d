// A fault plan for tests: which platform calls of the code under test fail,
// are interrupted or move only part of their bytes. It is installed as the
// platform seam's fault source, in the process that runs the code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/platform.h"

namespace tolvane_test {

struct PlannedFault {
  tolvane::PlatformCall call;
  std::string file;                   // base name of the call's file; empty: any call of the kind
  int first = 1;                      // strikes the first-th matching call (counted from 1) ...
  int period = 0;                     // ... and every period-th one after it; 0: that one only
  int error = 0;                      // error number given to the call; 0: none
  std::size_t byte_limit = SIZE_MAX;  // most bytes a struck read or write moves
};

using FaultPlan = std::vector<PlannedFault>;

// Installs `plan` for every call that follows, with all counts at zero.
void install_fault_plan(const FaultPlan& plan);
// Restores the plain platform.
void remove_fault_plan();
// How many calls the installed plan has struck so far.
int faults_struck();

}  // namespace tolvane_test
