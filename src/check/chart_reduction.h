// A series reduced for a chart as it streams past: records go into groups of
// equal size, each keeping its lowest and highest value with their times; when
// there are twice the wanted groups, neighbours merge and groups double in size.
#pragma once

#include <cstdint>
#include <vector>

#include "report_model.h"

namespace tolvane::check::detail {

// About one group per pixel column of a wide chart.
inline constexpr std::size_t CHART_GROUPS = 1000;

struct ChartGroup {
  ChartPoint low;
  ChartPoint high;
  std::uint64_t count = 0;
};

struct ChartReduction {
  std::vector<ChartGroup> groups;
  std::uint64_t group_size = 1;
};

void add_chart_value(ChartReduction& reduction, Seconds time, double value);

// The groups' extremes in time order: at most 2 * 2 * CHART_GROUPS points.
ChartSeries chart_points(const ChartReduction& reduction);

}  // namespace tolvane::check::detail
