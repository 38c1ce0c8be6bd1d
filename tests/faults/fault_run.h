// Runs the whole conversion in a child process of the test, with a fault
// plan installed, and collects everything the run leaves: console output,
// diagnostics, status and the three output files.
#pragma once

#include <optional>
#include <string>

#include "e2e/run_fixture.h"
#include "fault_plan.h"

namespace tolvane_test {

struct FaultRunResult {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = -1;  // exit status, or 128 + signal
  std::optional<std::string> hs, tp, watlev;
  int struck = 0;  // calls the plan struck
};

// The scenario's files are written into a fresh scratch directory, where the
// child runs with the scenario's input in a pipe on standard input and files
// for its standard output and error (".stdout", ".stderr"). A child that does
// not end within a minute is killed and shows as 128 + SIGALRM.
FaultRunResult run_with_faults(const tolvane_e2e::Scenario& scenario, const FaultPlan& plan);

// The bundled example: its station list, data files and typed answer.
tolvane_e2e::Scenario bundled_example();

// Checks everything a run leaves against what it must leave.
void expect_outcome(const FaultRunResult& got, const tolvane_e2e::Outcome& expected);
// What a run left, as the outcome another run must match.
tolvane_e2e::Outcome outcome_of(const FaultRunResult& run);

// Checks that an output file, when present, holds whole CR LF lines only.
::testing::AssertionResult whole_lines_only(const std::optional<std::string>& file);

}  // namespace tolvane_test
