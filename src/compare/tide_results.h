// What --tides adds to a comparison: per station and pooled, the high and
// low waters of the paired series against each other.
#pragma once

#include <optional>

#include "../tides/water_level_skill.h"

namespace tolvane::compare {

struct TideOptions {
  bool enabled = false;
  double extrema_separation_hours = tides::DEFAULT_EXTREMA_SEPARATION_HOURS;
};

struct StationTides {
  // Found on the paired values of each side, kept for the page.
  tides::SeriesExtrema observed_extrema;
  tides::SeriesExtrema model_extrema;
  tides::ExtremaSkill high_water;
  tides::ExtremaSkill low_water;
};

// Over every station's matched high and low waters.
struct PooledTides {
  tides::ExtremaSkill high_water;
  tides::ExtremaSkill low_water;
};

}  // namespace tolvane::compare
