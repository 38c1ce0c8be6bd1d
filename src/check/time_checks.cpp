// The times of data lines: real dates, times that go back or repeat, and
// gaps against the station's usual step.
#include <cstdio>

#include "file_check_state.h"

namespace tolvane::check::detail {
namespace {

// Times a pandas time stamp can hold lie within these years.
constexpr std::int64_t PANDAS_FIRST_YEAR = 1677;
constexpr std::int64_t PANDAS_LAST_YEAR = 2262;
// Gap times kept for a chart, per station.
constexpr std::size_t CHART_BREAKS_KEPT = 10000;

void report_gap(FileCheck& check, const imeds::TimeStep& step) {
  ++check.station.gaps;
  if (check.options->keep_chart && check.station.chart.breaks.size() < CHART_BREAKS_KEPT) {
    check.station.chart.breaks.push_back(step.from);
  }
  const Seconds usual = check.steps.usual;
  add_finding(check, FINDING_GAP, step.line, [&] {
    return "no record for " + duration_text(step.length) + " after " + imeds::time_text(step.from) +
           " (usual step " + duration_text(usual) + ")";
  });
}

void step_back_finding(FileCheck& check, std::uint64_t line, Seconds time, Seconds previous) {
  add_finding(check, FINDING_TIME_NOT_INCREASING, line, [&] {
    return imeds::time_text(time) +
           (time == previous ? " again" : " after " + imeds::time_text(previous));
  });
}

// The steps back held so far are occasional ones after all.
void release_steps_back(FileCheck& check) {
  check.all_back = false;
  const std::uint64_t held = check.held_back.size();
  for (const FileCheck::StepBack& step : check.held_back) {
    step_back_finding(check, step.line, step.time, step.previous);
  }
  // Those past the ones kept are counted all the same.
  check.report.finding_counts[FINDING_TIME_NOT_INCREASING] += check.steps_back - held;
  if (check.steps_back > held) check.run_last_line[FINDING_TIME_NOT_INCREASING] = check.last_back_line;
  std::vector<FileCheck::StepBack>().swap(check.held_back);
}

}  // namespace

void settle_steps_back(FileCheck& check) {
  if (check.all_back && check.steps_back > 0) {
    const std::uint64_t records = check.steps_back + 1;
    const Seconds first = check.station.first;
    const Seconds last = check.station.last;
    add_finding(check, FINDING_TIME_REVERSED, check.first_time_line, [&] {
      return "every time goes back: " + std::to_string(records) + " records from " +
             imeds::time_text(first) + " back to " + imeds::time_text(last);
    });
  }
  check.all_back = true;
  check.steps_back = 0;
  std::vector<FileCheck::StepBack>().swap(check.held_back);
  check.first_time_line = 0;
}

void settle_gaps(FileCheck& check) {
  for (const imeds::TimeStep& gap : imeds::settle_steps(check.steps)) report_gap(check, gap);
}

bool check_record_time(FileCheck& check, const imeds::Record& record, Seconds& time) {
  const auto& t = record.time;
  if (!imeds::valid_time(t[0], t[1], t[2], t[3], t[4], t[5])) {
    add_finding(check, FINDING_INVALID_DATE, check.line, [&] {
      char text[160];
      std::snprintf(text, sizeof text, "no such time: %lld-%lld-%lld %lld:%lld:%lld",
                    static_cast<long long>(t[0]), static_cast<long long>(t[1]),
                    static_cast<long long>(t[2]), static_cast<long long>(t[3]),
                    static_cast<long long>(t[4]), static_cast<long long>(t[5]));
      return std::string(text);
    });
    return false;
  }
  if (t[0] < PANDAS_FIRST_YEAR || t[0] > PANDAS_LAST_YEAR) {
    add_finding(check, FINDING_YEAR_BEYOND_PANDAS, check.line,
                [&] { return "year " + std::to_string(t[0]); });
  }
  time = imeds::seconds_since_1970(check.dates, t[0], t[1], t[2], t[3], t[4], t[5]);
  StationSummary& station = check.station;
  if (!station.has_time) {
    station.has_time = true;
    station.first = time;
    check.first_time_line = check.line;
  }
  station.last = time;
  if (check.has_previous_time) {
    const Seconds previous = check.previous_time;
    if (check.all_back && time >= previous) release_steps_back(check);
    if (check.all_back) {
      ++check.steps_back;
      check.last_back_line = check.line;
      if (check.held_back.size() < check.options->findings_kept) {
        check.held_back.push_back(FileCheck::StepBack{check.line, time, previous});
      }
    } else if (time <= previous) {
      step_back_finding(check, check.line, time, previous);
    }
  }
  // A step is measured from the latest time seen, so that a time going back
  // does not make the next one look like a gap.
  if (check.has_latest_time && time > check.latest_time) {
    const imeds::TimeStep step{time - check.latest_time, check.latest_time, check.line};
    if (imeds::add_step(check.steps, step)) report_gap(check, step);
    if (imeds::steps_ready(check.steps)) settle_gaps(check);
  }
  if (!check.has_latest_time || time > check.latest_time) {
    check.has_latest_time = true;
    check.latest_time = time;
  }
  check.has_previous_time = true;
  check.previous_time = time;
  return true;
}

}  // namespace tolvane::check::detail
