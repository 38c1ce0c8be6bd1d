// The report for scripts: one JSON document with every file's header,
// stations and findings, and the files that could not be read.
#pragma once

#include <iosfwd>
#include <vector>

#include "report_model.h"

namespace tolvane::check {

void write_json_report(std::ostream& out, const std::vector<FileReport>& reports);

}  // namespace tolvane::check
