// What an import reports on standard output: per station its records and
// what was left out, per file the lines skipped, and the files written; as
// text for a reader or as one JSON document for scripts.
#pragma once

#include <ostream>

#include "import_run.h"

namespace tolvane::import {

void write_text_summary(std::ostream& out, const ImportRun& run);
void write_json_summary(std::ostream& out, const ImportRun& run);

}  // namespace tolvane::import
