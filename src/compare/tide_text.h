// The --tides part of the text report, after a comparison's table.
#pragma once

#include <ostream>

#include "compare.h"
#include "text_report.h"

namespace tolvane::compare {

// Nothing unless the comparison has tides.
void write_tides_text(std::ostream& out, const Comparison& comparison,
                      const report::TextStyle& style);

}  // namespace tolvane::compare
