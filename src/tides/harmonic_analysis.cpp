/*
 * Fits a mean, an optional linear trend and a set of tidal constituents to one station's records
 * by least squares, and reports each constituent's amplitude, phase and confidence. The records
 * are first sorted and stripped of repeated times, which settles the record's length, and the
 * length settles the constituents. One pass over the usable records builds the normal equations,
 * which are scaled and solved by Cholesky. A second pass rebuilds the same rows to get residuals,
 * whose spectrum supplies the noise behind the intervals. Both passes share one row builder, so
 * its column order (mean, trend, then a cosine and sine pair per constituent) must agree with
 * every place that reads the solution.
 */
#include "harmonic_analysis.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numeric>

#include "astronomy.h"
#include "constituent_table.h"
#include "constituent_terms.h"
#include "residual_spectrum.h"

namespace tolvane::tides {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double PI = 3.141592653589793;
// Two times are evenly spaced when the distinct steps between day numbers
// vary less than this (whole-second steps that differ at all vary by more
// than 1e-12; equal ones only in their last bits).
constexpr double UNIFORM_STEP_VARIANCE = 2.220446049250313e-16;
// Rows gathered before they are added to the normal equations.
constexpr Eigen::Index BLOCK_ROWS = 512;

// A running sum that keeps what each addition loses (Neumaier).
struct CompensatedSum {
  double sum = 0, carry = 0;
  void add(double x) {
    const double t = sum + x;
    // The part lost to rounding is recovered from the larger operand. Adding 1e16, 1 and -1e16
    // leaves sum at 0 but carry at 1, so value() gives 1 where a plain sum gives 0.
    carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
  }
  double value() const { return sum + carry; }
};

// A station's records in time order, the first of each time kept.
struct RecordList {
  std::vector<double> days;  // every record
  std::vector<double> values;
  std::vector<std::int64_t> seconds;
  // These index days, values and seconds here, not the caller's vectors.
  std::vector<std::size_t> usable;  // indices of the records with finite values
};

RecordList record_list(const std::vector<std::int64_t>& times, const std::vector<double>& values) {
  std::vector<std::size_t> order(times.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (!std::is_sorted(times.begin(), times.end())) {
    // The sort must be stable: among equal times the input order decides which record is kept
    // below.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return times[a] < times[b]; });
  }
  RecordList list;
  list.days.reserve(times.size());
  list.values.reserve(times.size());
  list.seconds.reserve(times.size());
  for (std::size_t k : order) {
    // The first record of a time wins even when its value is not finite. A finite duplicate after
    // it is dropped and the time counts as missing.
    if (!list.seconds.empty() && list.seconds.back() == times[k]) continue;
    // Taken before the pushes below, so the size is the index this record is about to get.
    if (std::isfinite(values[k])) list.usable.push_back(list.days.size());
    list.seconds.push_back(times[k]);
    list.days.push_back(day_number(times[k]));
    list.values.push_back(values[k]);
  }
  return list;
}

// Compares the distinct step lengths, each counted once however often it occurs. An hourly series
// lacking one record has steps of 1/24 and 2/24 day, a variance of about 4e-4, and is uneven. The
// same series with that record present but not finite stays even. Two records have a single step
// and count as even.
bool evenly_spaced(const std::vector<double>& days) {
  if (days.size() < 2) return false;
  std::vector<double> steps(days.size() - 1);
  for (std::size_t k = 0; k + 1 < days.size(); ++k) steps[k] = days[k + 1] - days[k];
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  double mean = 0;
  for (double s : steps) mean += s;
  mean /= static_cast<double>(steps.size());
  double variance = 0;
  for (double s : steps) variance += (s - mean) * (s - mean);
  variance /= static_cast<double>(steps.size());
  return variance < UNIFORM_STEP_VARIANCE;
}

// Cycles per hour for a table index. A shallow-water entry is the weighted sum of its parts'
// frequencies, found by recursion, so its parts must lead back to entries that are not shallow.
// The division by 24 belongs to the astronomical branch alone, as the parts already come back per
// hour.
double constituent_frequency(std::size_t index, const std::array<double, 6>& rates) {
  const ConstituentEntry& entry = constituent_table()[index];
  if (entry.shallow) {
    double f = 0;
    for (const ShallowPart& part : entry.parts) {
      f += part.coefficient * constituent_frequency(part.index, rates);
    }
    return f;
  }
  double f = 0;
  for (std::size_t a = 0; a < 6; ++a) f += entry.doodson[a] * rates[a];
  return f / 24.0;
}

// The design's rows of a block of records, one column of `rows` each: 1,
// the trend's column, then F cos theta and F sin theta of each constituent.
struct DesignRows {
  // Held by reference: the terms must outlive this object.
  const ConstituentTerms& terms;
  double reference_time, length;
  bool trend;
  // Scratch space for one block of terms, sized by the creator to constituents times TERM_BLOCK,
  // so fill() must not be given a larger count.
  std::vector<double> re, im;

  void fill(const double* days, std::size_t count, double* rows, std::size_t stride) {
    evaluate_constituent_terms(terms, days, count, re.data(), im.data());
    const std::size_t constituents = terms.chosen.size();
    for (std::size_t k = 0; k < count; ++k) {
      double* row = rows + k * stride;
      std::size_t j = 0;
      row[j++] = 1.0;
      // Runs from -0.5 to 0.5 over the record, so the fitted coefficient is the change over the
      // whole length and not per day.
      if (trend) row[j++] = (days[k] - reference_time) / length;
      for (std::size_t c = 0; c < constituents; ++c) {
        // The terms lie constituent by constituent with `count` values each, while the rows lie
        // record by record. The stride here is the actual count, which is smaller than TERM_BLOCK
        // in the last block.
        row[j++] = re[c * count + k];
        row[j++] = im[c * count + k];
      }
    }
  }
};

// Takes a copy, so what was already filled in (record count, first and last time, length) survives
// in the result while the constants are cleared.
TidalAnalysis without_constants(TidalAnalysis analysis, AnalysisStatus status, std::string note) {
  analysis.status = status;
  analysis.note = std::move(note);
  analysis.constituents.clear();
  analysis.residual_std = NOT_A_NUMBER;
  analysis.explained_variance = NOT_A_NUMBER;
  return analysis;
}

}  // namespace

std::vector<std::size_t> choose_constituents(const AnalysisOptions& options, double length,
                                             std::string& unknown) {
  const auto& table = constituent_table();
  std::vector<std::size_t> chosen;
  if (options.choice == CHOICE_AUTO) {
    // The smallest frequency difference, in cycles per hour, that the record resolves: 30 days
    // give 1/720, about 0.00139. The length must be positive.
    const double threshold = 1.0 / (24.0 * length);
    for (std::size_t k = 0; k < table.size(); ++k) {
      if (table[k].rayleigh_separation >= threshold) chosen.push_back(k);
    }
    return chosen;
  }
  std::vector<std::string> names = options.names;
  if (options.choice == CHOICE_NOS37) {
    names.assign(nos37_names().begin(), nos37_names().end());
  }
  for (const std::string& name : names) {
    const std::optional<std::size_t> index = find_constituent(name);
    // Index 0 is refused like a name that is not in the table.
    if (!index || *index == 0) {
      unknown = name;
      return {};
    }
    // A name given twice would yield two identical pairs of columns and make the equations
    // singular.
    if (std::find(chosen.begin(), chosen.end(), *index) == chosen.end()) chosen.push_back(*index);
  }
  return chosen;
}

TidalAnalysis analyse_series(const std::vector<std::int64_t>& times,
                             const std::vector<double>& values, const AnalysisOptions& options) {
  TidalAnalysis analysis;
  analysis.latitude = options.latitude;
  analysis.nodal = options.nodal;
  analysis.has_trend = options.trend;
  const RecordList list = record_list(times, values);
  const std::size_t n = list.usable.size();
  analysis.n = n;
  if (n == 0) return without_constants(analysis, ANALYSIS_NO_RECORDS, "no usable record");
  analysis.first = list.seconds[list.usable.front()];
  analysis.last = list.seconds[list.usable.back()];
  // From here on there are at least two distinct times, so the length is positive and base_count -
  // 1 is not zero.
  if (n == 1) {
    return without_constants(analysis, ANALYSIS_ONE_RECORD,
                             "one usable record: no length to analyse");
  }

  // The base times: every record of an evenly spaced series, usable or not;
  // otherwise the usable ones.
  const bool uniform = evenly_spaced(list.days);
  const double base_first = uniform ? list.days.front() : list.days[list.usable.front()];
  const double base_last = uniform ? list.days.back() : list.days[list.usable.back()];
  const std::size_t base_count = uniform ? list.days.size() : n;
  const double length = base_last - base_first;
  analysis.reference_time = (base_first + base_last) / 2;
  analysis.record_length = length;
  // Counts one step per record instead of one per gap: 720 hourly records span 719 hours but stand
  // for 720, or 30 days.
  const double effective_length =
      length * static_cast<double>(base_count) / static_cast<double>(base_count - 1);

  std::string unknown;
  const std::vector<std::size_t> chosen = choose_constituents(options, length, unknown);
  if (!unknown.empty()) {
    return without_constants(analysis, ANALYSIS_UNKNOWN_NAME,
                             "no constituent is called " + unknown);
  }
  ConstituentTerms terms;
  std::string problem;
  if (!plan_constituent_terms(chosen, options.latitude, options.nodal, terms, problem)) {
    return without_constants(analysis, ANALYSIS_LATITUDE, problem);
  }
  if (chosen.empty()) {
    if (options.choice == CHOICE_AUTO) {
      analysis.note = options.trend
                          ? "too short for any constituent: only the mean and trend are fitted"
                          : "too short for any constituent: only the mean is fitted";
    }
  }
  // With a trend, 37 constituents make 76 unknowns.
  const std::size_t unknowns = 1 + (options.trend ? 1 : 0) + 2 * chosen.size();
  // Equality passes: the fit then runs through every point and leaves nothing to estimate noise
  // from, so the intervals are skipped further down.
  if (n < unknowns) {
    return without_constants(analysis, ANALYSIS_TOO_FEW_RECORDS,
                             "fewer usable records (" + std::to_string(n) + ") than unknowns (" +
                                 std::to_string(unknowns) + ")");
  }
  const Eigen::Index m = static_cast<Eigen::Index>(unknowns);

  // One pass: the normal equations, each block of rows added with
  // compensation so that long records keep their digits.
  DesignRows design{terms, analysis.reference_time, length, options.trend,
                    std::vector<double>(chosen.size() * TERM_BLOCK),
                    std::vector<double>(chosen.size() * TERM_BLOCK)};
  // Rows arrive TERM_BLOCK at a time, and the buffer is flushed only when `filled` equals
  // BLOCK_ROWS exactly. Without even division that test would be missed and a fill would run past
  // the last column.
  static_assert(BLOCK_ROWS % TERM_BLOCK == 0, "blocks of rows hold whole blocks of terms");
  // Each record is a column, since Eigen stores columns contiguously by default; this lets fill()
  // write straight into the buffer with a stride of m.
  Eigen::MatrixXd rows(m, BLOCK_ROWS);
  Eigen::VectorXd block_values(BLOCK_ROWS);
  Eigen::MatrixXd block_product(m, m);
  Eigen::VectorXd block_right(m);
  std::vector<CompensatedSum> normal(static_cast<std::size_t>(m * m));
  std::vector<CompensatedSum> right(static_cast<std::size_t>(m));
  Eigen::Index filled = 0;
  const auto add_block = [&]() {
    const auto used = rows.leftCols(filled);
    block_product.setZero();
    // Only the lower triangle is computed and summed; the upper one is mirrored when the matrix is
    // assembled.
    block_product.selfadjointView<Eigen::Lower>().rankUpdate(used);
    block_right.noalias() = used * block_values.head(filled);
    for (Eigen::Index j = 0; j < m; ++j) {
      for (Eigen::Index i = j; i < m; ++i) {
        normal[static_cast<std::size_t>(j * m + i)].add(block_product(i, j));
      }
      right[static_cast<std::size_t>(j)].add(block_right(j));
    }
    filled = 0;
  };
  // The usable records' day numbers and values, in order.
  std::vector<double> days(n), usable_values(n);
  for (std::size_t r = 0; r < n; ++r) {
    days[r] = list.days[list.usable[r]];
    usable_values[r] = list.values[list.usable[r]];
  }
  for (std::size_t r = 0; r < n; r += TERM_BLOCK) {
    const std::size_t count = std::min(TERM_BLOCK, n - r);
    design.fill(days.data() + r, count, rows.col(filled).data(), unknowns);
    for (std::size_t k = 0; k < count; ++k) block_values(filled + static_cast<Eigen::Index>(k)) = usable_values[r + k];
    filled += static_cast<Eigen::Index>(count);
    if (filled == BLOCK_ROWS) add_block();
  }
  // The last, partly filled buffer.
  if (filled > 0) add_block();

  // Solved scaled to a unit diagonal, which leaves the solution as it is
  // and makes the condition estimate mean something.
  Eigen::MatrixXd a(m, m);
  Eigen::VectorXd b(m);
  for (Eigen::Index j = 0; j < m; ++j) {
    for (Eigen::Index i = j; i < m; ++i) {
      a(i, j) = a(j, i) = normal[static_cast<std::size_t>(j * m + i)].value();
    }
    b(j) = right[static_cast<std::size_t>(j)].value();
  }
  // A column of zeros gives an infinite scale here, which the finiteness test below turns into the
  // singular status.
  const Eigen::VectorXd scale = a.diagonal().cwiseSqrt().cwiseInverse();
  const Eigen::MatrixXd scaled = scale.asDiagonal() * a * scale.asDiagonal();
  const Eigen::LLT<Eigen::MatrixXd> cholesky(scaled);
  // Written as !(x > limit) so that a NaN condition estimate is refused too. The info() test comes
  // first, so rcond() is asked only of a factorization that succeeded.
  if (!scale.allFinite() || cholesky.info() != Eigen::Success || !(cholesky.rcond() > 1e-15)) {
    return without_constants(analysis, ANALYSIS_SINGULAR,
                             "the constituents cannot be told apart on these times");
  }
  // The scaled system yields the solution divided by the scale, so it is multiplied back.
  const Eigen::VectorXd solution =
      scale.asDiagonal() * cholesky.solve(scale.asDiagonal() * b);

  analysis.status = ANALYSIS_DONE;
  // The trend column is zero at the reference time, so the first coefficient is the level there.
  analysis.mean = solution(0);
  // Undoes the column's division by the length: a coefficient of 0.6 over 30 days is 0.02 per day.
  analysis.trend_per_day = options.trend ? solution(1) / length : 0.0;

  // Second pass: the residual at each usable record.
  std::vector<double> residuals(n);
  // The rows are computed again block by block, which avoids holding a full matrix of n by
  // unknowns.
  std::vector<double> block(unknowns * TERM_BLOCK);
  double value_mean = 0;
  for (double x : usable_values) value_mean += x;
  value_mean /= static_cast<double>(n);
  CompensatedSum value_spread;
  double residual_mean = 0;
  for (std::size_t r = 0; r < n; r += TERM_BLOCK) {
    const std::size_t count = std::min(TERM_BLOCK, n - r);
    design.fill(days.data() + r, count, block.data(), unknowns);
    for (std::size_t k = 0; k < count; ++k) {
      const double* row = block.data() + k * unknowns;
      double fitted = 0;
      for (std::size_t j = 0; j < unknowns; ++j) {
        fitted += row[j] * solution(static_cast<Eigen::Index>(j));
      }
      const double x = usable_values[r + k];
      residuals[r + k] = x - fitted;
      residual_mean += residuals[r + k];
      const double d = x - value_mean;
      value_spread.add(d * d);
    }
  }
  residual_mean /= static_cast<double>(n);
  CompensatedSum residual_spread;
  for (double e : residuals) residual_spread.add((e - residual_mean) * (e - residual_mean));
  analysis.residual_std = std::sqrt(residual_spread.value() / static_cast<double>(n));
  // Both spreads are sums over the same n, so n cancels: a residual spread of 5 against 100
  // explains 95 percent.
  analysis.explained_variance = value_spread.value() > 0
                                    ? 100.0 * (1.0 - residual_spread.value() / value_spread.value())
                                    : NOT_A_NUMBER;

  const std::array<double, 6> rates = argument_rates(analysis.reference_time);
  const std::size_t first_constituent = options.trend ? 2 : 1;
  std::vector<double> frequencies(chosen.size());
  for (std::size_t c = 0; c < chosen.size(); ++c) {
    frequencies[c] = constituent_frequency(chosen[c], rates);
  }

  // The noise at each constituent from the residual's spectrum.
  std::vector<double> noise(chosen.size(), NOT_A_NUMBER);
  Eigen::VectorXd inverse_diagonal;
  const bool intervals = options.confidence_intervals && n > unknowns && !chosen.empty();
  if (intervals) {
    // Undoing the scaling on both sides gives the inverse of the unscaled normal matrix; its
    // diagonal weighs the variance of each coefficient.
    const Eigen::MatrixXd inverse =
        scale.asDiagonal() *
        cholesky.solve(Eigen::MatrixXd(scale.asDiagonal()));
    inverse_diagonal = inverse.diagonal();
    ResidualSpectrum spectrum;
    if (uniform) {
      // Residuals onto every record's time, linearly between usable ones
      // and the nearest end value beyond them.
      std::size_t count = list.days.size();
      std::vector<double> filled_residuals(count);
      std::size_t next = 0;
      for (std::size_t k = 0; k < count; ++k) {
        while (next < n && list.usable[next] < k) ++next;
        // `next` is the first usable record at or after k, so the cases are: k itself is usable, k
        // precedes them all, k follows them all, or k lies between next - 1 and next.
        if (next < n && list.usable[next] == k) {
          filled_residuals[k] = residuals[next];
        } else if (next == 0) {
          filled_residuals[k] = residuals.front();
        } else if (next == n) {
          filled_residuals[k] = residuals.back();
        } else {
          const double t0 = list.days[list.usable[next - 1]], t1 = list.days[list.usable[next]];
          const double e0 = residuals[next - 1], e1 = residuals[next];
          // With residuals 0.1 and 0.4 at hours 0 and 3, the missing hour 1 gets 0.2.
          filled_residuals[k] = e0 + (list.days[k] - t0) * (e1 - e0) / (t1 - t0);
        }
      }
      // An even count puts the spectrum's last frequency at exactly half the sampling rate.
      if (count % 2 == 1) filled_residuals.pop_back();
      spectrum = uniform_spectrum(filled_residuals, 24.0 * (list.days[1] - list.days[0]));
    } else {
      std::size_t count = n - n % 2;
      std::vector<double> hours(count), kept(count);
      for (std::size_t r = 0; r < count; ++r) {
        hours[r] = 24.0 * list.days[list.usable[r]];
        kept[r] = residuals[r];
      }
      spectrum = lomb_scargle_spectrum(hours, kept);
    }
    noise = band_noise(spectrum, frequencies);
    // Dividing the mean power density by the record's length in hours turns it into the variance
    // within one frequency step.
    for (double& p : noise) p /= 24.0 * effective_length;
  }

  analysis.constituents.resize(chosen.size());
  for (std::size_t c = 0; c < chosen.size(); ++c) {
    ConstituentFit& fit = analysis.constituents[c];
    // Column of this constituent's cosine coefficient, with the sine's right after it: 2 and 3 for
    // the first one when a trend is fitted.
    const Eigen::Index ja = static_cast<Eigen::Index>(first_constituent + 2 * c);
    const double ca = solution(ja), cb = solution(ja + 1);
    fit.name = constituent_table()[chosen[c]].name;
    fit.table_index = chosen[c];
    fit.frequency = frequencies[c];
    fit.amplitude = std::sqrt(ca * ca + cb * cb);
    double phase = std::atan2(cb, ca) * (180.0 / PI);
    // atan2 gives -180 to 180. With ca = 0 and cb = -1 the angle is -90, reported as 270.
    if (phase < 0) phase += 360.0;
    // A tiny negative angle plus 360 rounds to 360 itself, which would leave the range 0 <= g <
    // 360.
    if (phase >= 360.0) phase = 0.0;
    fit.phase = phase;
    // These stay NaN when there is no noise estimate. With intervals on, snr >= 2 is then false
    // and the constituent is left out of the prediction.
    fit.amplitude_ci = fit.phase_ci = fit.snr = NOT_A_NUMBER;
    if (intervals && !std::isnan(noise[c])) {
      const double wa = inverse_diagonal(ja), wb = inverse_diagonal(ja + 1);
      // Splits the noise between the two coefficients in proportion to their weights; the two
      // parts add up to noise[c].
      const double var_a = noise[c] * wa / (wa + wb), var_b = noise[c] * wb / (wa + wb);
      const double amp = fit.amplitude, amp2 = amp * amp;
      // First-order error propagation through the square root and atan2, taking the two
      // coefficients as uncorrelated. With ca = 3, cb = 4 and a variance of 0.02 each, the
      // amplitude 5 has a sigma of 0.141, the phase one of 1.62 degrees, and the snr is 1250.
      const double sigma_amplitude =
          std::sqrt((ca / amp) * (ca / amp) * var_a + (cb / amp) * (cb / amp) * var_b);
      const double sigma_phase = (180.0 / PI) * std::sqrt((cb / amp2) * (cb / amp2) * var_a +
                                                          (ca / amp2) * (ca / amp2) * var_b);
      fit.amplitude_ci = 1.96 * sigma_amplitude;
      fit.phase_ci = 1.96 * sigma_phase;
      fit.snr = (amp / sigma_amplitude) * (amp / sigma_amplitude);
    }
    // Without intervals there is no noise to judge by: every constituent.
    fit.predicts = intervals ? fit.snr >= 2 : true;
  }
  // After this sort, position c no longer matches chosen[c] or frequencies[c], so the code below
  // reads those two and not the fits.
  std::stable_sort(analysis.constituents.begin(), analysis.constituents.end(),
                   [](const ConstituentFit& x, const ConstituentFit& y) {
                     return x.amplitude > y.amplitude;
                   });
  if (options.choice != CHOICE_AUTO) {
    // A given list is fitted as given, but a pair closer than the record's
    // resolution gives constants that mean little: say so.
    const double resolution = 1.0 / (24.0 * length);
    // Stops at the first close pair, since setting the note ends the outer loop as well.
    for (std::size_t i = 0; i < chosen.size() && analysis.note.empty(); ++i) {
      for (std::size_t j = i + 1; j < chosen.size(); ++j) {
        if (std::fabs(frequencies[i] - frequencies[j]) < resolution) {
          analysis.note = constituent_table()[chosen[i]].name + " and " +
                          constituent_table()[chosen[j]].name +
                          " are closer in frequency than this record can separate";
          break;
        }
      }
    }
  }
  // Added only when no earlier note was set, so a warning about a close pair takes precedence.
  if (analysis.note.empty() && !chosen.empty() && n == unknowns &&
      options.confidence_intervals) {
    analysis.note = "as many usable records as unknowns: no confidence intervals";
  }
  return analysis;
}

}  // namespace tolvane::tides
