// tolvane-compare's work as a function of its configuration, and its
// reports as functions of the result.
#pragma once

#include <vector>

#include "cli.h"
#include "compare.h"

namespace tolvane::compare {

struct CompareRun {
  std::vector<Comparison> comparisons;  // one per pair of files, in the order given
  int status = 0;  // 0 compared, 1 a station fails (with --require-pass), 2 a failure
};

// Compares every pair of files; a pair that fails, or in which nothing
// pairs, is said on standard error as it is met.
CompareRun run_compare(const CompareConfig& config);

// The files asked for (first, so that they are written whatever becomes of
// standard output), then the text or JSON on standard output; returns the
// status to end with. After a comparison that failed (a file that cannot be
// read, or is not what it should be), no table, page or JSON is written: the
// messages on standard error are the result, and the text shows the
// comparisons that worked. A comparison in which nothing pairs is reported
// in every form, with its reason on standard error.
int write_compare_reports(const CompareConfig& config, const CompareRun& run);

}  // namespace tolvane::compare
