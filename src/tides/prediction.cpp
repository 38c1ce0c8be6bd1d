#include <algorithm>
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
// real part of (A e^{-i g}) (F e^{i theta}); for a block of times.
void tide_at(const TidalAnalysis& analysis, const TidePlan& plan, const std::int64_t* seconds,
             std::size_t count, double* out, std::vector<double>& re, std::vector<double>& im) {
  double days[TERM_BLOCK];
  for (std::size_t k = 0; k < count; ++k) days[k] = day_number(seconds[k]);
  evaluate_constituent_terms(plan.terms, days, count, re.data(), im.data());
  for (std::size_t k = 0; k < count; ++k) {
    out[k] = analysis.mean + analysis.trend_per_day * (days[k] - analysis.reference_time);
  }
  for (std::size_t c = 0; c < plan.constants.size(); ++c) {
    const double ar = plan.constants[c].real(), ai = plan.constants[c].imag();
    const double* tr = re.data() + c * count;
    const double* ti = im.data() + c * count;
    for (std::size_t k = 0; k < count; ++k) out[k] += ar * tr[k] - ai * ti[k];
  }
}

}  // namespace

double predict_tide(const TidalAnalysis& analysis, std::int64_t seconds) {
  return predict_series(analysis, {seconds}).front();
}

std::vector<double> predict_series(const TidalAnalysis& analysis,
                                   const std::vector<std::int64_t>& times) {
  const TidePlan plan = plan_tide(analysis);
  std::vector<double> tide(times.size(), std::numeric_limits<double>::quiet_NaN());
  if (!plan.ready) return tide;
  std::vector<double> re(plan.constants.size() * TERM_BLOCK), im(re.size());
  for (std::size_t k = 0; k < times.size(); k += TERM_BLOCK) {
    const std::size_t count = std::min(TERM_BLOCK, times.size() - k);
    tide_at(analysis, plan, times.data() + k, count, tide.data() + k, re, im);
  }
  return tide;
}

}  // namespace tolvane::tides
