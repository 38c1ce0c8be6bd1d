// Fuzz target for the harmonic analysis: the input's first bytes choose the
// options (constituents automatic, listed or NOS's 37; nodal corrections,
// trend, latitude), the rest are records (a step and a value each, some
// missing, some repeated or out of order). Properties: an analysis gives
// constants only when it says it does; amplitudes are finite and not
// negative, phases in [0, 360), the list sorted by amplitude, intervals not
// negative, the fitted model explains at most all of the variance, and the
// tide it predicts is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tides/tides.h"

namespace {

using namespace tolvane::tides;

constexpr std::int64_t START_2020 = 1577836800;

std::uint16_t read16(const std::uint8_t* data) {
  return static_cast<std::uint16_t>(data[0] | (data[1] << 8));
}

void check(const TidalAnalysis& a, std::size_t records) {
  if (a.n > records) std::abort();
  if (a.status != ANALYSIS_DONE) {
    if (!a.constituents.empty() || !std::isnan(predict_tide(a, START_2020))) std::abort();
    return;
  }
  if (a.n < 2 || !std::isfinite(a.mean) || !std::isfinite(a.trend_per_day)) std::abort();
  if (!(a.residual_std >= 0)) std::abort();
  if (a.explained_variance > 100 + 1e-6) std::abort();
  for (std::size_t k = 0; k < a.constituents.size(); ++k) {
    const ConstituentFit& c = a.constituents[k];
    if (!std::isfinite(c.amplitude) || c.amplitude < 0) std::abort();
    if (!(c.phase >= 0 && c.phase < 360)) std::abort();
    if (k > 0 && a.constituents[k - 1].amplitude < c.amplitude) std::abort();
    if (c.amplitude_ci < 0 || c.phase_ci < 0 || c.snr < 0) std::abort();
    if (!(c.frequency >= 0 && c.frequency < 1)) std::abort();
  }
  for (std::int64_t t : {a.first, a.last, START_2020}) {
    if (!std::isfinite(predict_tide(a, t))) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  AnalysisOptions options;
  const std::uint8_t flags = data[0];
  options.choice = (flags & 3) == 1 ? CHOICE_NOS37 : (flags & 3) == 2 ? CHOICE_LIST : CHOICE_AUTO;
  if (options.choice == CHOICE_LIST) options.names = {"M2", "S2", "K1", "O1", "MSF", "M4"};
  options.nodal = (flags & 4) == 0;
  options.trend = (flags & 8) == 0;
  options.latitude = (static_cast<int>(data[1]) - 128) * (90.0 / 127.0);
  const std::int64_t unit = 1 + static_cast<std::int64_t>(data[2]) * 60;
  data += 4;
  size -= 4;
  std::vector<std::int64_t> times;
  std::vector<double> values;
  std::int64_t t = START_2020;
  for (std::size_t k = 0; k + 4 <= size && times.size() < 3000; k += 4) {
    const std::uint16_t step = read16(data + k);
    const std::int16_t raw = static_cast<std::int16_t>(read16(data + k + 2));
    // A step of 0xffff goes back a day: records out of order.
    t += step == 0xffff ? -86400 : static_cast<std::int64_t>(step % 64) * unit;
    times.push_back(t);
    values.push_back(raw == INT16_MIN ? std::nan("") : raw / 1000.0);
  }
  check(analyse_series(times, values, options), times.size());
  return 0;
}
