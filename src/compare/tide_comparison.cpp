#include "tide_comparison.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "../files/platform.h"

namespace tolvane::compare {
namespace {

// The pairs in time order, the first in the file of those at one time: the
// extrema read a series, not the file's order. A copy only where the file's
// order is not already that.
const Pairs& in_time_order(const Pairs& pairs, Pairs& copy) {
  const auto& t = pairs.times;
  if (std::adjacent_find(t.begin(), t.end(), std::greater_equal<Seconds>()) == t.end()) {
    return pairs;
  }
  std::vector<std::size_t> order(t.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&t](std::size_t a, std::size_t b) { return t[a] < t[b]; });
  copy = Pairs{};
  for (const std::size_t i : order) {
    if (!copy.times.empty() && copy.times.back() == t[i]) continue;
    copy.times.push_back(t[i]);
    copy.observed.push_back(pairs.observed[i]);
    copy.model.push_back(pairs.model[i]);
  }
  return copy;
}

constexpr double DEGREE = 3.14159265358979323846 / 180;

bool beyond(double value, double threshold) { return std::fabs(value) > threshold; }

void add_extrema(const Pairs& file_pairs, const CompareOptions& options, TidePool& pool,
                 StationTides& out) {
  Pairs sorted;
  const Pairs& pairs = in_time_order(file_pairs, sorted);
  const double separation = options.tides.extrema_separation_hours;
  out.observed_extrema = tides::find_extrema(pairs.times, pairs.observed, separation);
  out.model_extrema = tides::find_extrema(pairs.times, pairs.model, separation);
  const tides::ExtremaTally high =
      tides::tally_extrema(out.observed_extrema.highs, out.model_extrema.highs, options.tolerance);
  const tides::ExtremaTally low =
      tides::tally_extrema(out.observed_extrema.lows, out.model_extrema.lows, options.tolerance);
  out.high_water = tides::extrema_skill(high);
  out.low_water = tides::extrema_skill(low);
  tides::add_extrema_tally(pool.high, high);
  tides::add_extrema_tally(pool.low, low);
  // Only the page draws them: otherwise every station would keep its own
  // till the reports.
  if (!options.keep_chart) {
    out.observed_extrema = tides::SeriesExtrema{};
    out.model_extrema = tides::SeriesExtrema{};
  }
}

// Why an analysis has no constants, in its own words where it has some.
std::string analysis_note(const tides::TidalAnalysis& analysis) {
  if (!analysis.note.empty()) return analysis.note;
  return analysis.status == tides::ANALYSIS_DONE ? std::string() : "no harmonic constants";
}

// One series' analysis on the pairs and its tide at their times.
struct SeriesTide {
  const std::vector<Seconds>* times;
  const std::vector<double>* values;
  tides::AnalysisOptions options;
  tides::TidalAnalysis analysis;
  std::vector<double> tide;
  bool refused;  // memory was refused on the analysis's own thread
};

void analyse_and_predict(SeriesTide& side) {
  side.analysis = tides::analyse_series(*side.times, *side.values, side.options);
  side.tide = tides::predict_series(side.analysis, *side.times);
}

void* analyse_on_thread(void* argument) {
  auto& side = *static_cast<SeriesTide*>(argument);
  try {
    analyse_and_predict(side);
  } catch (const std::bad_alloc&) {
    side.refused = true;  // thrown again on the comparison's thread
  }
  return nullptr;
}

// The same constituents by name, in whatever order.
bool same_constituents(const tides::TidalAnalysis& a, const tides::TidalAnalysis& b) {
  if (a.constituents.size() != b.constituents.size()) return false;
  for (const tides::ConstituentFit& fit : a.constituents) {
    const auto named = [&fit](const tides::ConstituentFit& other) {
      return other.name == fit.name;
    };
    if (std::none_of(b.constituents.begin(), b.constituents.end(), named)) return false;
  }
  return true;
}

}  // namespace

ConstituentDifference constituent_difference(const tides::ConstituentFit& observed,
                                             const tides::ConstituentFit* model,
                                             const TideOptions& options) {
  ConstituentDifference d;
  d.name = observed.name;
  d.frequency = observed.frequency;
  d.observed_amplitude = observed.amplitude;
  d.observed_phase = observed.phase;
  d.observed_snr = observed.snr;
  if (model == nullptr) return d;
  const double a_o = observed.amplitude, a_m = model->amplitude;
  d.model_amplitude = a_m;
  d.model_phase = model->phase;
  d.amplitude_difference = a_m - a_o;
  // ((Δ + 180) mod 360) - 180, the remainder taken in [0, 360).
  double wrapped = std::fmod(model->phase - observed.phase + 180, 360.0);
  if (wrapped < 0) wrapped += 360;
  d.phase_difference = wrapped - 180;
  // A_m² + A_o² - 2 A_m A_o cos Δg, written as (A_m - A_o)² + 4 A_m A_o
  // sin²(Δg / 2): the same number, without the cancellation that leaves
  // nearly equal constants a difference of the square root of the rounding.
  const double half_sine = std::sin(*d.phase_difference * DEGREE / 2);
  d.vector_difference =
      std::sqrt((a_m - a_o) * (a_m - a_o) + 4 * a_m * a_o * half_sine * half_sine);
  if (observed.snr >= JUDGED_SNR) {  // false for NaN; an infinite snr is judged
    d.amplitude_flag = beyond(*d.amplitude_difference, options.amplitude_threshold);
    d.phase_flag = beyond(*d.phase_difference, options.phase_threshold);
    d.vector_flag = beyond(*d.vector_difference, options.vector_threshold);
  }
  return d;
}

bool compare_tides(const Pairs& pairs, std::uint64_t n_observed, double latitude,
                   Seconds usual_step, const CompareOptions& options, std::size_t chart_every,
                   TidePool& pool, StationTides& out) {
  out = StationTides{};
  add_extrema(pairs, options, pool, out);

  if (!std::isfinite(latitude)) {
    out.note = "the station has no latitude for the nodal corrections";
    return true;
  }
  tides::AnalysisOptions analysis_options;
  analysis_options.latitude = latitude;
  // The model's analysis runs beside the observed one. Its constituents are
  // chosen from the same times, so they are the observed ones; were they
  // not, it is made again on the observed list.
  SeriesTide model_side{&pairs.times, &pairs.model, analysis_options, {}, {}, false};
  pthread_t thread{};
  const bool threaded = platform_start_thread(thread, analyse_on_thread, &model_side) == 0;
  SeriesTide observed_side{&pairs.times, &pairs.observed, analysis_options, {}, {}, false};
  analyse_and_predict(observed_side);
  if (threaded) {
    platform_join_thread(thread);
    if (model_side.refused) throw std::bad_alloc();
  } else {
    analyse_and_predict(model_side);
  }
  const tides::TidalAnalysis& observed = observed_side.analysis;
  out.note = analysis_note(observed);
  if (observed.status != tides::ANALYSIS_DONE) return true;
  if (!same_constituents(observed, model_side.analysis)) {
    model_side.options.choice = tides::CHOICE_LIST;
    for (const tides::ConstituentFit& fit : observed.constituents) {
      model_side.options.names.push_back(fit.name);
    }
    analyse_and_predict(model_side);
  }
  const tides::TidalAnalysis& model = model_side.analysis;
  if (model.status != tides::ANALYSIS_DONE) {
    out.note = "model: " + analysis_note(model);
  }

  bool any_judged = false, any_flag = false;
  for (const tides::ConstituentFit& fit : observed.constituents) {
    const tides::ConstituentFit* partner = nullptr;
    for (const tides::ConstituentFit& m : model.constituents) {
      if (m.name == fit.name) partner = &m;
    }
    out.constituents.push_back(constituent_difference(fit, partner, options.tides));
    const ConstituentDifference& d = out.constituents.back();
    if (d.amplitude_flag) {
      any_judged = true;
      any_flag = any_flag || *d.amplitude_flag || *d.phase_flag || *d.vector_flag;
    }
  }
  if (any_judged && model.status == tides::ANALYSIS_DONE) out.pass = !any_flag;
  if (model.status != tides::ANALYSIS_DONE) return true;

  // The residuals, pair by pair in the file's order, as the series' figures
  // are taken.
  const std::vector<double>& observed_tide = observed_side.tide;
  const std::vector<double>& model_tide = model_side.tide;
  Pairs residual;
  residual.times = pairs.times;
  residual.follows_pair = pairs.follows_pair;
  residual.observed.resize(pairs.size());
  residual.model.resize(pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    residual.observed[i] = pairs.observed[i] - observed_tide[i];
    residual.model[i] = pairs.model[i] - model_tide[i];
  }
  Statistics s = pair_statistics(residual, n_observed);
  if (options.tolerance) {
    add_skill_counts(s, residual, *options.tolerance);
    add_skill_durations(s, residual, *options.tolerance, usual_step);
    judge_skill(s, options.max_duration);
    pool.longest_positive = std::max(pool.longest_positive, s.mdpo.value_or(0));
    pool.longest_negative = std::max(pool.longest_negative, s.mdno.value_or(0));
    const tides::OutlierCount outliers = tides::count_worst_case_outliers(
        pairs.observed, pairs.model, observed_tide, *options.tolerance);
    out.wof = tides::worst_case_outlier_frequency(outliers);
    if (out.wof) out.wof_pass = *out.wof <= tides::WOF_PASS_PERCENT;
    pool.outliers.outliers += outliers.outliers;
    pool.outliers.n += outliers.n;
  }
  out.residual = std::move(s);
  if (chart_every > 0) {
    for (std::size_t i = 0; i < residual.size(); i += chart_every) {
      out.chart_observed_residual.push_back(residual.observed[i]);
      out.chart_model_residual.push_back(residual.model[i]);
    }
  }
  pool.n_observed += n_observed;
  return add_pooled_pairs(pool.residuals, residual);
}

bool pooled_tides(TidePool& pool, const CompareOptions& options, PooledTides& out) {
  out = PooledTides{};
  out.high_water = tides::extrema_skill(pool.high);
  out.low_water = tides::extrema_skill(pool.low);
  if (!pooled_statistics(pool.residuals, pool.n_observed, options.tolerance, out.residual)) {
    return false;
  }
  if (options.tolerance) {
    if (out.residual.n > 0) {
      out.residual.mdpo = pool.longest_positive;
      out.residual.mdno = pool.longest_negative;
    }
    judge_skill(out.residual, options.max_duration);
    out.wof = tides::worst_case_outlier_frequency(pool.outliers);
    if (out.wof) out.wof_pass = *out.wof <= tides::WOF_PASS_PERCENT;
  }
  return true;
}

}  // namespace tolvane::compare
