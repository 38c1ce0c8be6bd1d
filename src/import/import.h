// tolvane-import: observation downloads (NDBC, CO-OPS, ERDDAP) read as they
// come and written as IMEDS files in the converter's layout, or as the
// converter's own input. import_run.h runs an import over files; sources.h
// holds one reader per source, source_format.h tells which a file needs;
// imeds_lines.h makes the lines of the files written; summary.h reports.
// model_source.h reads a model's stations (for tolvane-compare and
// tolvane-tides too), model_command_line.h the options that reading needs.
#pragma once

#include "import_run.h"
#include "imeds_lines.h"
#include "source_format.h"
#include "sources.h"
#include "summary.h"
#include "text_fields.h"
