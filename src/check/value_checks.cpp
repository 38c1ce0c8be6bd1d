// The values of data lines: NaN, infinities and the quality tests (fill
// values, gross range, spike, flat line), with the station's range and chart.
#include <algorithm>
#include <cmath>

#include "chart_reduction.h"
#include "file_check_state.h"

namespace tolvane::check::detail {
namespace {

// A run of equal values ends: one finding when it was long in records and
// in time.
void end_flat_run(FileCheck& check) {
  ValueHistory& history = check.values;
  const FlatLineLimit& limit = check.quality->flat_line;
  const Seconds span = history.run_last_time - history.run_first_time;
  if (history.run_records >= limit.records && history.run_timed && span >= limit.seconds) {
    ++check.station.flat_lines;
    add_finding(check, FINDING_FLAT_LINE, history.run_line, [&] {
      return "value '" + history.previous_text.text() + "' in " +
             std::to_string(history.run_records) + " records in a row, over " + duration_text(span);
    });
  }
  history.run_records = 0;
}

// The values before and after a value are known once the next one comes.
void test_spike(FileCheck& check, double next) {
  const ValueHistory& history = check.values;
  if (!check.quality->spike || history.held < 2) return;
  const double threshold = *check.quality->spike;
  // An exact zero between values far from zero: a dropout, told as such
  // rather than as a spike.
  if (history.previous == 0 && std::fabs(history.before_previous) > threshold &&
      std::fabs(next) > threshold) {
    ++check.station.suspect_zeros;
    add_finding(check, FINDING_SUSPECT_ZERO, history.previous_line, [&] {
      return "value '" + history.previous_text.text() + "' between " +
             report::shortest_text(history.before_previous) + " and " +
             report::shortest_text(next) + ", both farther from 0 than " +
             report::shortest_text(threshold);
    });
    return;
  }
  const double mean = (history.before_previous + next) / 2;
  const double distance = std::fabs(history.previous - mean);
  if (!(distance > *check.quality->spike)) return;
  ++check.station.spikes;
  add_finding(check, FINDING_SPIKE, history.previous_line, [&] {
    return "value '" + history.previous_text.text() + "' is " + report::shortest_text(distance) +
           " from its neighbours' mean " + report::shortest_text(mean) + " (more than " +
           report::shortest_text(*check.quality->spike) + ")";
  });
}

// A value no test may use: the tests start afresh after it.
void break_history(FileCheck& check) {
  end_flat_run(check);
  check.values.held = 0;
}

void add_measured(FileCheck& check, const imeds::Record& record, bool timed, Seconds time) {
  const double value = record.value;
  StationSummary& station = check.station;
  if (!station.has_value) {
    station.has_value = true;
    station.min = station.max = value;
    station.min_text.assign(record.value_text);
    station.max_text.assign(record.value_text);
  } else if (value < station.min) {
    station.min = value;
    station.min_text.assign(record.value_text);
  } else if (value > station.max) {
    station.max = value;
    station.max_text.assign(record.value_text);
  }
  const QualitySettings& quality = *check.quality;
  if (quality.range && (value < quality.range->low || value > quality.range->high)) {
    ++station.out_of_range;
    add_finding(check, FINDING_OUT_OF_RANGE, check.line, [&] {
      return "value " + quoted(record.value_text) + " outside " +
             report::shortest_text(quality.range->low) + " to " +
             report::shortest_text(quality.range->high);
    });
  }
  test_spike(check, value);
  ValueHistory& history = check.values;
  if (history.held > 0 && value == history.previous) {
    ++history.run_records;
    if (timed) {
      if (!history.run_timed) history.run_first_time = time;
      history.run_timed = true;
      history.run_last_time = time;
    }
  } else {
    end_flat_run(check);
    history.run_records = 1;
    history.run_line = check.line;
    history.run_timed = timed;
    history.run_first_time = history.run_last_time = time;
  }
  history.before_previous = history.previous;
  history.previous = value;
  history.previous_line = check.line;
  history.previous_text.assign(record.value_text);
  history.held = std::min(history.held + 1, 2);
  if (timed && check.options->keep_chart) add_chart_value(check.chart, time, value);
}

}  // namespace

void check_record_value(FileCheck& check, const imeds::Record& record, bool timed, Seconds time) {
  StationSummary& station = check.station;
  // A value that is not a measurement: counted, kept off the chart, and no
  // neighbour in the tests.
  auto not_measured = [&](std::uint64_t& count, FindingKind kind, const char* what) {
    ++count;
    ++station.chart.left_out;
    break_history(check);
    add_finding(check, kind, check.line,
                [&] { return "value " + quoted(record.value_text) + what; });
  };
  switch (record.shape) {
    case imeds::VALUE_FINITE:
      if (imeds::is_fill_value(check.quality->fills, record.value)) {
        not_measured(station.fill_values, FINDING_FILL_VALUE, ", a fill value");
      } else {
        add_measured(check, record, timed, time);
      }
      break;
    case imeds::VALUE_NAN:
      not_measured(station.nan, FINDING_NAN, "");
      break;
    case imeds::VALUE_PLUS_INFINITY:
    case imeds::VALUE_MINUS_INFINITY:
      not_measured(station.infinity, FINDING_INFINITY, "");
      break;
    case imeds::VALUE_ASTERISKS:
      break_history(check);
      break;
  }
}

void end_station_values(FileCheck& check) { break_history(check); }

}  // namespace tolvane::check::detail
