// The source readers, one module each, all of one shape: the file's lines
// (or bytes) in, its stations and readings out through the sink, status in
// the result.
#pragma once

#include <string_view>

#include "../imeds/line_source.h"
#include "source.h"

namespace tolvane::import {

// NDBC standard meteorological data: "#YY MM DD hh mm ..." or "YY MM DD hh
// ...", with or without the units line, records in either order. WVHT is hs
// (m), DPD tp (s), TIDE watlev (feet, made metres).
SourceResult read_ndbc(imeds::LineSource& lines, const SourceOptions& options,
                       SourceSink& sink);

// CO-OPS data API CSV: "Date Time, Water Level, ..., F, R, L, ..." (water
// levels and hourly heights) or "Date Time, Prediction".
SourceResult read_coops_csv(imeds::LineSource& lines, const SourceOptions& options,
                            SourceSink& sink);

// The CSV of the CO-OPS station pages: "Date,Time (GMT),Predicted (m),
// Preliminary (m),Verified (m)".
SourceResult read_coops_web(imeds::LineSource& lines, const SourceOptions& options,
                            SourceSink& sink);

// CO-OPS data API JSON: {"metadata": {...}, "data": [...]} or
// {"predictions": [...]}, the whole file's bytes.
SourceResult read_coops_json(std::string_view bytes, const SourceOptions& options,
                             SourceSink& sink);

// ERDDAP tabledap CSV: a row of names, a row of units, then values.
SourceResult read_erddap(imeds::LineSource& lines, const SourceOptions& options,
                         SourceSink& sink);

}  // namespace tolvane::import
