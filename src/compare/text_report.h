// The report for people: per comparison one aligned line per station and
// the pooled line, pass or fail in colour on a terminal, then the stations
// left unpaired.
#pragma once

#include <ostream>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

struct TextStyle {
  bool colour = false;
};

void write_text_report(std::ostream& out, const std::vector<Comparison>& comparisons,
                       const TextStyle& style);

}  // namespace tolvane::compare
