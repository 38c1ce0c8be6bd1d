// The report for people: per comparison one aligned line per station and
// the pooled line, pass or fail in colour on a terminal, then the stations
// left unpaired.
#pragma once

#include <ostream>
#include <vector>

#include "compare.h"
#include "report/text_style.h"

namespace tolvane::compare {

void write_text_report(std::ostream& out, const std::vector<Comparison>& comparisons,
                       const report::TextStyle& style);

namespace detail {

// The head of the table and one line of it: the series' (or the
// residuals') statistics and skill criteria of a station or of all,
// the name padded to `width`; `tail`, where given, ends the line.
std::string statistics_head(std::size_t width);
void write_statistics_line(std::ostream& out, const std::string& name, std::size_t width,
                           const Statistics& s, const report::TextStyle& style,
                           const std::string& tail = "");

}  // namespace detail

}  // namespace tolvane::compare
