// Fuzz target for tolvane-compare's reading and pairing: the input, cut in
// two at a point it names, is an observed and a model IMEDS file. Properties:
// the result is the same whether the bytes come at once or in pieces (no
// line cut or read twice at a buffer's edge), and its figures keep the
// bounds their definitions give.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/classic_extent.h"
#include "compare/compare.h"
#include "compare/json_report.h"

namespace {

using tolvane::compare::Statistics;

tolvane::imeds::ReadSome pieces_of(const std::string& bytes, std::size_t& at, std::size_t piece) {
  return [&bytes, &at, piece](char* to, std::size_t size) {
    const std::size_t n = std::min({size, bytes.size() - at, piece});
    bytes.copy(to, n, at);
    at += n;
    return tolvane::imeds::ReadResult{static_cast<std::int64_t>(n), 0};
  };
}

tolvane::compare::Comparison compare(const std::string& observed, const std::string& model,
                                     std::size_t piece) {
  tolvane::compare::CompareOptions options;
  options.tolerance = 0.5;
  options.match_within_km = 100;
  options.keep_chart = true;
  std::size_t observed_at = 0, model_at = 0;
  return tolvane::compare::compare_streams("o", pieces_of(observed, observed_at, piece), "m",
                                           pieces_of(model, model_at, piece), options);
}

void check_bounds(const Statistics& s) {
  const double slack = 1e-9;
  if (s.n > s.n_observed) std::abort();
  if (s.coverage && (*s.coverage < 0 || *s.coverage > 1)) std::abort();
  if (s.rmse && s.mae && s.bias) {
    const double scale = slack * (1 + *s.rmse);
    if (*s.mae > *s.rmse + scale || std::fabs(*s.bias) > *s.mae + scale) std::abort();
  }
  if (s.r && (std::isnan(*s.r) || std::fabs(*s.r) > 1 + slack)) std::abort();
  if (s.d && *s.d > 1 + slack) std::abort();
  if (s.cf && (*s.cf < 0 || *s.cf > 100 || *s.pof + *s.nof > 100 + slack)) std::abort();
  if (s.pass && !s.cf) std::abort();
  if (!std::is_sorted(s.quantiles_observed.begin(), s.quantiles_observed.end()) ||
      !std::is_sorted(s.quantiles_model.begin(), s.quantiles_model.end())) {
    std::abort();
  }
}

}  // namespace

// The same bytes as a classic NetCDF header: a length once known does not
// change with bytes after the header, and a header that needs more bytes
// never reads past those it has.
void check_classic_header(const std::string& bytes) {
  using namespace tolvane::import::detail;
  const std::string header = "CDF\x01" + bytes;
  std::uint64_t end = 0, longer_end = 0;
  const ExtentStatus status = classic_data_end(header, end);
  const ExtentStatus longer = classic_data_end(header + std::string(64, '\0'), longer_end);
  if (status == EXTENT_KNOWN && (longer != EXTENT_KNOWN || longer_end != end)) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = 1 + data[0] % 61;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t cut = bytes.size() * data[1] / 255;
  const std::string observed = bytes.substr(0, cut);
  const std::string model = bytes.substr(cut);
  const auto whole = compare(observed, model, bytes.size() + 1);
  const auto in_pieces = compare(observed, model, piece);
  const auto text = [](const tolvane::compare::Comparison& c) {
    return c.error + tolvane::compare::comparisons_json({c}).dump(
                         -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  };
  if (text(whole) != text(in_pieces)) std::abort();
  if (!whole.failed) {
    for (const auto& station : whole.stations) check_bounds(station.statistics);
    check_bounds(whole.all);
  }
  check_classic_header(bytes);
  return 0;
}
