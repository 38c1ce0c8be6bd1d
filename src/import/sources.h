// The source readers, one module each, all of one shape: the file's lines
// (or bytes) in, its stations and readings out through the sink, status in
// the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../imeds/line_source.h"
#include "source.h"
#include "source_format.h"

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

// What every CO-OPS file says of its one station: named by the seven digits
// of the file's name (else by the name), NOAA's, water levels; false when
// the sink says stop (then `result.stopped`).
bool start_coops_station(const SourceOptions& options, SourceSink& sink, SourceResult& result);

// A CSV row of `found` fields where the header has `columns`: met as a bad
// line (see meet_bad_line).
bool meet_row_of_other_width(const SourceOptions& options, SourceResult& result,
                             std::uint64_t line, std::size_t columns, std::size_t found);

// ERDDAP tabledap CSV: a row of names, a row of units, then values.
SourceResult read_erddap(imeds::LineSource& lines, const SourceOptions& options,
                         SourceSink& sink);

// The reader of a line-read download format (NDBC, CO-OPS CSV, the CO-OPS
// page CSV, ERDDAP); false for any other format, which is read otherwise.
bool read_download_lines(SourceFormat format, imeds::LineSource& lines,
                         const SourceOptions& options, SourceSink& sink, SourceResult& result);

}  // namespace tolvane::import
