// The report for spreadsheets: one row per station and one for all pairs
// of each comparison, the scalar statistics as columns (RFC 4180 quoting;
// an empty field where a figure cannot be computed).
#pragma once

#include <ostream>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

void write_csv_report(std::ostream& out, const std::vector<Comparison>& comparisons);

}  // namespace tolvane::compare
