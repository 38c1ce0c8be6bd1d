// Runs a piece of a program (a comparison, a check and its reports) in a
// child process of the test with a fault plan installed, and collects what
// it ends in: its result as text, memory refused, or a crash or hang.
#pragma once

#include <functional>
#include <string>

#include "faults/fault_plan.h"

namespace tolvane_test {

enum ProgramEnd {
  ENDED,             // the body returned its text
  MEMORY_REFUSED,    // std::bad_alloc reached the edge
  CRASHED_OR_HUNG,   // a signal, or no end within a minute
};

struct ProgramRun {
  ProgramEnd end = CRASHED_OR_HUNG;
  std::string text;  // what the body returned
  int signal = 0;
  int struck = 0;  // calls the plan struck
};

// The body runs in `dir` with the plan installed; it returns the text the
// test compares (a report, or the failure's message).
ProgramRun run_program_part(const std::string& dir, const FaultPlan& plan,
                            const std::function<std::string()>& body);

}  // namespace tolvane_test
