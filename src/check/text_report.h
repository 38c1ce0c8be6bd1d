// The report for people: per file its header and an aligned table of
// stations, then the findings grouped by kind, the first few of each.
#pragma once

#include <iosfwd>
#include <vector>

#include "report/text_style.h"
#include "report_model.h"

namespace tolvane::check {

// Every text from a file (its name, title, header words, identifiers and
// the texts of findings) is shown through report::terminal_text.
void write_text_report(std::ostream& out, const std::vector<FileReport>& reports,
                       const report::TextStyle& style);

}  // namespace tolvane::check
