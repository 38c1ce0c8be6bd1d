#include <cmath>
#include <complex>
#include <limits>

#include "astronomy.h"
#include "constituent_terms.h"
#include "harmonic_analysis.h"

namespace tolvane::tides {
namespace {

constexpr double DEGREE = 3.141592653589793 / 180.0;

// What a prediction evaluates: the constituents that predict, their terms
// at the analysis's latitude and nodal setting, and A e^{-i g} of each.
struct TidePlan {
  bool ready = false;
  ConstituentTerms terms;
  std::vector<std::complex<double>> constants;
};

TidePlan plan_tide(const TidalAnalysis& analysis) {
  TidePlan plan;
  if (analysis.status != ANALYSIS_DONE) return plan;
  std::vector<std::size_t> indices;
  for (const ConstituentFit& fit : analysis.constituents) {
    if (!fit.predicts) continue;
    indices.push_back(fit.table_index);
    plan.constants.push_back(std::polar(fit.amplitude, -fit.phase * DEGREE));
  }
  std::string problem;
  plan.ready = plan_constituent_terms(indices, analysis.latitude, analysis.nodal, plan.terms,
                                      problem);
  return plan;
}

// h = mean + trend (t - t_ref) + sum A F cos(theta - g), the last term the
// real part of (A e^{-i g}) (F e^{i theta}).
double tide_at(const TidalAnalysis& analysis, const TidePlan& plan, std::int64_t seconds,
               std::vector<std::complex<double>>& scratch) {
  const double day = day_number(seconds);
  evaluate_constituent_terms(plan.terms, day, scratch.data());
  double h = analysis.mean + analysis.trend_per_day * (day - analysis.reference_time);
  for (std::size_t c = 0; c < scratch.size(); ++c) {
    h += plan.constants[c].real() * scratch[c].real() - plan.constants[c].imag() * scratch[c].imag();
  }
  return h;
}

}  // namespace

double predict_tide(const TidalAnalysis& analysis, std::int64_t seconds) {
  const TidePlan plan = plan_tide(analysis);
  if (!plan.ready) return std::numeric_limits<double>::quiet_NaN();
  std::vector<std::complex<double>> scratch(plan.constants.size());
  return tide_at(analysis, plan, seconds, scratch);
}

std::vector<double> predict_series(const TidalAnalysis& analysis,
                                   const std::vector<std::int64_t>& times) {
  const TidePlan plan = plan_tide(analysis);
  std::vector<double> tide(times.size(), std::numeric_limits<double>::quiet_NaN());
  if (!plan.ready) return tide;
  std::vector<std::complex<double>> scratch(plan.constants.size());
  for (std::size_t k = 0; k < times.size(); ++k) tide[k] = tide_at(analysis, plan, times[k], scratch);
  return tide;
}

}  // namespace tolvane::tides
