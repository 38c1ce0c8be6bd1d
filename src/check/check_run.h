// tolvane-check's work as a function of its configuration, and its reports
// as functions of the result.
#pragma once

#include <vector>

#include "cli.h"
#include "report_model.h"

namespace tolvane::check {

struct CheckRun {
  std::vector<FileReport> reports;  // one per file, in the order given
  int status = 0;                   // 0 no findings, 1 findings, 2 a failure
  bool stopped = false;  // the station list could not be read: no file checked, no report
};

// Checks every file, with a progress line on a terminal; each file that
// cannot be read, and a station list that cannot be, is said on standard
// error as it is met.
CheckRun run_check(const CheckConfig& config);

// The page (first, so that it is written whatever becomes of standard
// output), then the text or JSON on standard output; returns the status to
// end with.
int write_check_reports(const CheckConfig& config, const CheckRun& run);

}  // namespace tolvane::check
