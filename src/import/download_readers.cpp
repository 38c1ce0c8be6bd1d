// What the download readers share: the CO-OPS files' one station and the
// width of their rows, and which reader takes a format read by lines.
#include <string>

#include "sources.h"
#include "text_fields.h"

namespace tolvane::import {

// Keeps the line-based CO-OPS readers alike and hands each format read by lines to its reader.
// start_coops_station opens the single station of a file, identified from the file's name and with
// water level as its variable; it has to run before the first reading is sent, and false means the
// sink declined and the result is marked stopped.
bool start_coops_station(const SourceOptions& options, SourceSink& sink, SourceResult& result) {
  StationStart start;
  start.identifier = digits_in_name(options.path, 7);
  if (start.identifier.empty()) start.identifier = std::string(base_name(options.path));
  SourceFacts facts;
  facts.site = "NOAA";
  facts.variables = variable_bit(VARIABLE_WATLEV);
  if (sink.station(facts, start)) return true;
  result.stopped = true;
  return false;
}

// For a header of 5 columns and a row of 4 the text is "5 fields as in the header, found 4". True
// lets the reader go on with the next line.
bool meet_row_of_other_width(const SourceOptions& options, SourceResult& result,
                             std::uint64_t line, std::size_t columns, std::size_t found) {
  return meet_bad_line(options, result, line,
                       std::to_string(columns) + " fields as in the header, found " +
                           std::to_string(found));
}

// True says only that a reader took the format; whether it succeeded is in result, which other
// formats leave untouched.
bool read_download_lines(SourceFormat format, imeds::LineSource& lines,
                         const SourceOptions& options, SourceSink& sink, SourceResult& result) {
  switch (format) {
    case FORMAT_NDBC:
      result = read_ndbc(lines, options, sink);
      return true;
    case FORMAT_COOPS_CSV:
      result = read_coops_csv(lines, options, sink);
      return true;
    case FORMAT_COOPS_WEB:
      result = read_coops_web(lines, options, sink);
      return true;
    case FORMAT_ERDDAP:
      result = read_erddap(lines, options, sink);
      return true;
    default:
      return false;
  }
}

}  // namespace tolvane::import
