// The state of one file's check as its lines stream past, shared by the
// parts that judge headers, stations, times and values. Only the summaries
// and the first findings of each kind are kept.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "../imeds/body_line.h"
#include "../imeds/header_lines.h"
#include "../imeds/not_imeds.h"
#include "../imeds/time_zone.h"
#include "../imeds/usual_step.h"
#include "chart_reduction.h"
#include "check.h"

namespace tolvane::check::detail {

// A value's text as written, kept at each line for a finding that may name
// it later: most fit in the bytes here, so that keeping one costs a copy.
struct ValueText {
  char bytes[32];
  std::size_t size = 0;
  std::string longer;  // a text that does not fit

  void assign(std::string_view text) {
    size = text.size();
    if (size <= sizeof bytes) {
      std::memcpy(bytes, text.data(), size);
    } else {
      longer.assign(text);
    }
  }
  std::string text() const { return size <= sizeof bytes ? std::string(bytes, size) : longer; }
};

// The last measured values of a station (finite, not fill values), for the
// spike and flat line tests.
struct ValueHistory {
  int held = 0;  // 0, 1 or 2 of the values below
  double before_previous = 0;
  double previous = 0;
  std::uint64_t previous_line = 0;
  ValueText previous_text;  // as written
  // The run of equal values ending at `previous`.
  std::uint64_t run_records = 0;
  std::uint64_t run_line = 0;
  bool run_timed = false;  // run_first_time and run_last_time hold times
  Seconds run_first_time = 0;
  Seconds run_last_time = 0;
};

struct FileCheck {
  const CheckOptions* options = nullptr;
  const QualitySettings* quality = nullptr;
  FileReport report;
  imeds::Header header;
  std::uint64_t line = 0;
  bool in_station = false;
  StationSummary station;
  bool last_was_record = false;      // the line before was a data line
  std::uint64_t blank_run_line = 0;  // first line of the current run of blank lines
  std::uint64_t blank_run = 0;
  // Times
  bool has_previous_time = false;
  Seconds previous_time = 0;
  bool has_latest_time = false;
  Seconds latest_time = 0;  // gaps after a backward step are measured from here
  imeds::StepTracker steps;
  ChartReduction chart;
  imeds::DayCache dates;
  ValueHistory values;
  std::unordered_set<std::string> identifiers_seen;  // for repeats
  imeds::BodyLine body;
  std::vector<std::string_view> words;
  imeds::ImedsGuard guard;  // tells a file that is not IMEDS
  // While every step of the station's times goes back, its steps back are
  // held: all of them together are one time-reversed finding.
  struct StepBack {
    std::uint64_t line;
    Seconds time;
    Seconds previous;
  };
  bool all_back = true;
  std::uint64_t steps_back = 0;
  std::uint64_t last_back_line = 0;
  std::vector<StepBack> held_back;  // the first findings_kept of them
  std::uint64_t first_time_line = 0;
  // The last finding of each kind, to tell whether the next one goes on
  // its run.
  std::array<std::uint64_t, FINDING_KIND_COUNT> run_last_line{};
  std::array<std::string, FINDING_KIND_COUNT> run_station;
};

// A text from the file as findings quote it: in quotes, cut after 60 bytes.
std::string quoted(std::string_view text);

// Counts every finding, keeps the first few of each kind; the text is only
// made for those kept.
template <typename MakeText>
void add_finding_for(FileCheck& check, FindingKind kind, std::uint64_t line,
                     const std::string& station, MakeText make_text) {
  std::uint64_t& last = check.run_last_line[kind];
  if (line == 0 || line != last + 1 || station != check.run_station[kind]) {
    ++check.report.run_counts[kind];
    check.run_station[kind] = station;
  }
  last = line;
  std::uint64_t& count = check.report.finding_counts[kind];
  if (count++ >= check.options->findings_kept) return;
  check.report.findings.push_back(Finding{kind, line, station, make_text()});
}

// A finding about the current station, if any.
template <typename MakeText>
void add_finding(FileCheck& check, FindingKind kind, std::uint64_t line, MakeText make_text) {
  add_finding_for(check, kind, line, check.in_station ? check.station.identifier : std::string(),
                  make_text);
}

// Stations: station_checks.cpp
void begin_station(FileCheck& check, const imeds::StationLine& station, std::string_view line);
void end_station(FileCheck& check);
void check_station_list_order(FileCheck& check);  // at the end of the file
void compare_with_expected(FileCheck& check);

// Times: time_checks.cpp. True when the record holds a real time, then
// stored as the station's latest.
bool check_record_time(FileCheck& check, const imeds::Record& record, Seconds& time);
void settle_gaps(FileCheck& check);
// At the end of a station: its times all back, or the steps back held.
void settle_steps_back(FileCheck& check);

// Values: value_checks.cpp
void check_record_value(FileCheck& check, const imeds::Record& record, bool timed, Seconds time);
void end_station_values(FileCheck& check);

}  // namespace tolvane::check::detail
