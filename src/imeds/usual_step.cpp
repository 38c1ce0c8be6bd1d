/*
 * Holds a station's first steps until settle_steps picks their most frequent length; from then on
 * add_step judges each step at once and stores nothing.
 */
#include "usual_step.h"

#include <algorithm>

namespace tolvane::imeds {

bool add_step(StepTracker& tracker, const TimeStep& step) {
  if (tracker.known) return is_gap(step.length, tracker.usual);
  tracker.first_steps.push_back(step);
  return false;
}

std::vector<TimeStep> settle_steps(StepTracker& tracker) {
  std::vector<TimeStep> gaps;
  if (tracker.known) return gaps;
  tracker.known = true;
  if (tracker.first_steps.empty()) return gaps;
  std::vector<Seconds> lengths;
  lengths.reserve(tracker.first_steps.size());
  for (const TimeStep& step : tracker.first_steps) lengths.push_back(step.length);
  std::sort(lengths.begin(), lengths.end());
  std::size_t best_count = 0;
  for (std::size_t i = 0; i < lengths.size();) {
    std::size_t j = i;
    while (j < lengths.size() && lengths[j] == lengths[i]) ++j;
    // Sorting has put equal lengths in runs, shortest first, so a strict comparison settles ties:
    // 60, 60, 90, 90 gives 60.
    if (j - i > best_count) {
      best_count = j - i;
      tracker.usual = lengths[i];
    }
    i = j;
  }
  for (const TimeStep& step : tracker.first_steps) {
    // Against a usual step of 60, 90 is no gap but 91 is.
    if (is_gap(step.length, tracker.usual)) gaps.push_back(step);
  }
  tracker.first_steps.clear();
  tracker.first_steps.shrink_to_fit();
  return gaps;
}

}  // namespace tolvane::imeds
