// The usual time step of a station and its gaps: steps over 1.5 times it.
#pragma once

#include <cstdint>
#include <vector>

#include "civil_time.h"

namespace tolvane::imeds {

// The usual step is the most frequent one among a station's first steps;
// later steps are judged against it as they come, in constant memory.
inline constexpr std::size_t STEPS_FOR_USUAL = 1024;

struct TimeStep {
  Seconds length = 0;      // positive
  Seconds from = 0;        // time of the record before the step
  std::uint64_t line = 0;  // line of the record after it
};

struct StepTracker {
  std::vector<TimeStep> first_steps;  // until the usual step is known
  bool known = false;
  Seconds usual = 0;
};

inline bool is_gap(Seconds length, Seconds usual) { return 2 * length > 3 * usual; }

// Adds a step. Returns true when it is a gap that can be told now; gaps among
// the first steps come out of settle_steps.
bool add_step(StepTracker& tracker, const TimeStep& step);

// True once enough steps are held to settle the usual step.
inline bool steps_ready(const StepTracker& tracker) {
  return !tracker.known && tracker.first_steps.size() >= STEPS_FOR_USUAL;
}

// Fixes the usual step from the steps held (ties go to the shorter step) and
// returns the gaps among them, in order.
std::vector<TimeStep> settle_steps(StepTracker& tracker);

}  // namespace tolvane::imeds
