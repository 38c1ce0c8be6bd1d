/*
 * Derives a station's peak and its monthly errors from the pairs. find_peak takes the observed
 * peak from the pairs but searches the full model series around it, so the model's peak may lie at
 * a time without an observation. monthly_rows goes through the pairs once, adding each error to
 * the sums of its month, and divides at the end.
 */
#include "station_details.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "compensated_sum.h"

namespace tolvane::compare {

std::optional<Peak> find_peak(const Pairs& pairs, const imeds::StationSeries& model,
                              Seconds window) {
  if (pairs.size() == 0) return std::nullopt;
  std::size_t highest = 0;
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    const double o = pairs.observed[i];
    const double top = pairs.observed[highest];
    // The times are compared on a tie because the pairs need not be in time order.
    if (o > top || (o == top && pairs.times[i] < pairs.times[highest])) highest = i;
  }
  Peak peak;
  peak.observed = pairs.observed[highest];
  peak.observed_time = pairs.times[highest];
  const Seconds t = peak.observed_time;
  const auto from =
      std::lower_bound(model.times.begin(), model.times.end(), t - window) - model.times.begin();
  // Both ends of the window count: with t = 1000 and a window of 300, records from 700 to 1300 are
  // looked at. If none is finite, the peak is still returned, with its model fields as they
  // started.
  for (auto i = static_cast<std::size_t>(from);
       i < model.times.size() && model.times[i] <= t + window; ++i) {
    const double m = model.values[i];
    if (!std::isfinite(m)) continue;
    // In time order, so the first of equal values is the earliest.
    if (!peak.has_model || m > peak.model) {
      peak.has_model = true;
      peak.model = m;
      peak.model_time = model.times[i];
    }
  }
  return peak;
}

std::vector<MonthRow> monthly_rows(const Pairs& pairs) {
  struct Sums {
    std::uint64_t n = 0;
    detail::CompensatedSum e, e2;
  };
  std::map<std::string, Sums> months;
  // The month of the pair before, as the times from its first second to the
  // next month's: a pair within it needs no calendar.
  Seconds month_start = 0;
  Seconds month_end = 0;
  Sums* current = nullptr;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Seconds t = pairs.times[i];
    // The end is exclusive, so midnight on the first belongs to the new month. Pairs out of order
    // are fine too: going back to an earlier month finds its sums again by key.
    if (current == nullptr || t < month_start || t >= month_end) {
      const std::string month = imeds::time_text(t).substr(0, 7);  // "YYYY-MM"
      current = &months[month];
      const std::int64_t year = std::stoll(month.substr(0, 4));
      const std::int64_t number = std::stoll(month.substr(5, 2));
      month_start = imeds::days_since_1970(year, number, 1) * 86400;
      month_end =
          imeds::days_since_1970(number == 12 ? year + 1 : year, number == 12 ? 1 : number + 1, 1) *
          86400;
    }
    const double e = pairs.model[i] - pairs.observed[i];
    ++current->n;
    current->e.add(e);
    current->e2.add(e * e);
  }
  std::vector<MonthRow> rows;
  for (const auto& [month, sums] : months) {
    const auto n = static_cast<double>(sums.n);
    // n is at least 1, since a month is entered only for a pair that is then added. Errors of 1
    // and -3 give a bias of -1 and an rmse of sqrt(5), about 2.24.
    rows.push_back(MonthRow{month, sums.n, sums.e.value() / n, std::sqrt(sums.e2.value() / n)});
  }
  return rows;
}

}  // namespace tolvane::compare
