// Fuzz target for tolvane-check's line reader: any bytes, read as an IMEDS
// file. Property: the report is the same whether the bytes come at once or in
// pieces of a size taken from the input, so no line is cut or read twice at a
// buffer's edge.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "check/check.h"
#include "check/json_document.h"

namespace {

std::string report_of(const std::string& bytes, std::size_t piece) {
  std::size_t at = 0;
  tolvane::check::CheckOptions options;
  options.keep_chart = true;
  options.findings_kept = 50;
  const tolvane::check::FileReport report = tolvane::check::check_stream(
      "fuzz.IMEDS",
      [&](char* to, std::size_t size) {
        const std::size_t n = std::min({size, bytes.size() - at, piece});
        bytes.copy(to, n, at);
        at += n;
        return tolvane::imeds::ReadResult{static_cast<std::int64_t>(n), 0};
      },
      options);
  std::string text = report.failed ? "failed: " + report.error + "\n" : "";
  text += tolvane::check::detail::report_json({report}).dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  for (const auto& station : report.stations) {
    text += "\n" + std::to_string(station.chart.points.size());
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 61;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (report_of(bytes, bytes.size() + 1) != report_of(bytes, piece)) std::abort();
  return 0;
}
