// Fuzz target for tolvane-import's source readers: any bytes, read as the
// source the first byte picks (or the one their content tells). Property:
// the stations, readings and result are the same whether the bytes come at
// once or in pieces of a size taken from the input, so no line is cut or
// read twice at a buffer's edge; and no reader crashes on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/import.h"
#include "import/model_fort61.h"

namespace {

using namespace tolvane::import;

constexpr SourceFormat FORMATS[] = {FORMAT_UNKNOWN,   FORMAT_NDBC,   FORMAT_COOPS_CSV,
                                    FORMAT_COOPS_WEB, FORMAT_ERDDAP, FORMAT_COOPS_JSON,
                                    FORMAT_FORT61};

std::string transcript(SourceFormat format, const std::string& bytes, std::size_t piece,
                       bool skip_bad_lines) {
  SourceOptions options;
  options.path = "CO-OPS_8720218_wl.csv";
  options.skip_bad_lines = skip_bad_lines;
  options.utc_offset = -5 * 3600;
  std::string out;
  SourceSink sink;
  sink.station = [&](const SourceFacts& facts, const StationStart& start) {
    out += "station " + start.identifier + " " + facts.site + " " +
           std::to_string(facts.variables) + "\n";
    return true;
  };
  sink.reading = [&](const Reading& r) {
    out += std::to_string(r.time) + " " + std::to_string(r.carried) + " " +
           std::to_string(r.missing) + " " + std::to_string(r.line);
    for (const double v : r.values) out += " " + std::to_string(v);
    out += "\n";
    return true;
  };
  if (format == FORMAT_UNKNOWN) format = detect_format(bytes.substr(0, 4096));
  std::size_t at = 0;
  tolvane::imeds::LineSource lines;
  tolvane::imeds::open_byte_source(lines, [&](char* to, std::size_t size) {
    const std::size_t n = std::min({size, bytes.size() - at, piece});
    bytes.copy(to, n, at);
    at += n;
    return tolvane::imeds::ReadResult{static_cast<std::int64_t>(n), 0};
  });
  SourceResult result;
  if (format == FORMAT_COOPS_JSON) {
    result = read_coops_json(bytes, options, sink);
  } else if (format == FORMAT_FORT61) {
    detail::Fort61Stations file;
    const bool read = detail::read_fort61(file, lines, {{"A", 1, 2}, {"B", 3, 4}}, 0);
    out += read ? "read\n" : "failed " + std::to_string(file.problem_line) + " " + file.problem;
    tolvane::imeds::StationSeries series;
    while (read && detail::next_fort61_station(file, series) == tolvane::imeds::SERIES_STATION) {
      out += series.identifier + " " + std::to_string(series.values.size()) + "\n";
    }
    return out;
  } else if (!read_download_lines(format, lines, options, sink, result)) {
    return "unknown\n";
  }
  out += result.ok ? "ok\n" : "failed " + std::to_string(result.failure.line) + " " +
                                   result.failure.problem + "\n";
  out += std::to_string(result.bad_line_count) + " bad\n";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const SourceFormat format = FORMATS[data[0] % (sizeof FORMATS / sizeof FORMATS[0])];
  const std::size_t piece = 1 + (data[1] & 0x7f) % 61;
  const bool skip_bad_lines = (data[1] & 0x80) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (transcript(format, bytes, bytes.size() + 1, skip_bad_lines) !=
      transcript(format, bytes, piece, skip_bad_lines)) {
    std::abort();
  }
  return 0;
}
