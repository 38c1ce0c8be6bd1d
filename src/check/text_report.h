// The report for people: per file its header and an aligned table of
// stations, then the findings grouped by kind, the first few of each.
#pragma once

#include <iosfwd>
#include <vector>

#include "report_model.h"

namespace tolvane::check {

struct TextStyle {
  bool colour = false;
};

void write_text_report(std::ostream& out, const std::vector<FileReport>& reports,
                       const TextStyle& style);

}  // namespace tolvane::check
