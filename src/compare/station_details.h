// What is told per station beside its statistics: the peak, and the error
// month by month.
#pragma once

#include <optional>
#include <vector>

#include "../imeds/station_series.h"
#include "compare.h"

namespace tolvane::compare {

// The highest paired observation (the earliest of equals) and the highest
// finite model value within `window` of its time (the earliest of equals);
// none without pairs. `model` is in time order.
std::optional<Peak> find_peak(const Pairs& pairs, const imeds::StationSeries& model,
                              Seconds window);

// n, bias and rmse per calendar month of the observed time, months in order.
std::vector<MonthRow> monthly_rows(const Pairs& pairs);

}  // namespace tolvane::compare
