// The page: one self-contained HTML file that opens offline, with per
// comparison the summary table, a map of the stations, a Taylor diagram and
// per station four charts. Texts from the files are escaped where they land.
#pragma once

#include <ostream>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

void write_html_report(std::ostream& out, const std::vector<Comparison>& comparisons);

}  // namespace tolvane::compare
