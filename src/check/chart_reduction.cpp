/*
 * Folds a series of any length into a bounded list of groups and turns their extremes into chart
 * points. Records go into the last group alone, so they must arrive in time order for the points
 * to come out in it. Groups merge only when a further record finds the list full.
 */
#include "chart_reduction.h"

namespace tolvane::check::detail {
namespace {

// Pairs are written back over the front of the list; on equal extremes the strict comparisons keep
// the earlier one.
void merge_neighbours(ChartReduction& reduction) {
  std::vector<ChartGroup>& groups = reduction.groups;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < groups.size(); i += 2) {
    ChartGroup merged = groups[i];
    if (i + 1 < groups.size()) {
      const ChartGroup& next = groups[i + 1];
      if (next.low.value < merged.low.value) merged.low = next.low;
      if (next.high.value > merged.high.value) merged.high = next.high;
      merged.count += next.count;
    }
    groups[kept++] = merged;
  }
  groups.resize(kept);
  reduction.group_size *= 2;
}

}  // namespace

void add_chart_value(ChartReduction& reduction, Seconds time, double value) {
  std::vector<ChartGroup>& groups = reduction.groups;
  if (groups.empty() || groups.back().count == reduction.group_size) {
    if (groups.size() == 2 * CHART_GROUPS) merge_neighbours(reduction);
    // With group_size 1, record 2001 finds 2000 full groups, merges them into 1000 groups of two
    // and opens group 1001.
    if (groups.empty() || groups.back().count == reduction.group_size) {
      groups.push_back(ChartGroup{{time, value}, {time, value}, 0});
    }
  }
  ChartGroup& group = groups.back();
  if (value < group.low.value) group.low = {time, value};
  if (value > group.high.value) group.high = {time, value};
  ++group.count;
}

ChartSeries chart_points(const ChartReduction& reduction) {
  ChartSeries series;
  series.points.reserve(2 * reduction.groups.size());
  for (const ChartGroup& group : reduction.groups) {
    const bool same = group.low.time == group.high.time && group.low.value == group.high.value;
    if (same) {
      series.points.push_back(group.low);
    } else if (group.low.time <= group.high.time) {
      series.points.push_back(group.low);
      series.points.push_back(group.high);
    } else {
      series.points.push_back(group.high);
      series.points.push_back(group.low);
    }
  }
  return series;
}

}  // namespace tolvane::check::detail
