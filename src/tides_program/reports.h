// The reports of tolvane-tides: an aligned text table, the JSON document
// scripts read, and a CSV of one row per station and constituent.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tides_run.h"

namespace tolvane::tides_program {

void write_text_report(std::ostream& out, const std::vector<FileTides>& files);
void write_json_report(std::ostream& out, const std::vector<FileTides>& files);
void write_csv_report(std::ostream& out, const std::vector<FileTides>& files);

// The shortest text that reads back as the same double.
std::string shortest_number(double value);

}  // namespace tolvane::tides_program
