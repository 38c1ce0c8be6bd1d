// The page: one self-contained HTML file that opens offline, with the
// station tables, the findings and one chart per station.
#pragma once

#include <iosfwd>
#include <vector>

#include "report_model.h"

namespace tolvane::check {

void write_html_report(std::ostream& out, const std::vector<FileReport>& reports);

}  // namespace tolvane::check
