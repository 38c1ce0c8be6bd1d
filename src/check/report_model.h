// What a check finds in one file: per station a summary of its series, the
// findings with their lines, and the header's metadata. Plain records, which
// the reports only read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../imeds/civil_time.h"
#include "finding_kinds.h"
#include "report/number_text.h"

namespace tolvane::check {

using imeds::Seconds;

struct Finding {
  FindingKind kind = FINDING_UNREADABLE_LINE;
  std::uint64_t line = 0;  // 1 for the first line of the file, 0 for the whole file
  std::string station;     // identifier of the station it belongs to, if any
  std::string text;        // what was seen, in a few words
};

// A station's series reduced to at most a few thousand points for a chart:
// per group of records the lowest and the highest value, so spikes stay.
struct ChartPoint {
  Seconds time = 0;
  double value = 0;
};
struct ChartSeries {
  std::vector<ChartPoint> points;  // in file order
  std::vector<Seconds> breaks;     // the line breaks after these times: gaps
  std::uint64_t left_out = 0;      // NaN, infinite and fill values not drawn
};

struct StationSummary {
  std::string identifier;
  double latitude = 0;
  double longitude = 0;
  std::uint64_t line = 0;  // its station line
  std::uint64_t records = 0;
  bool has_time = false;  // first and last hold the first and last valid times
  Seconds first = 0;
  Seconds last = 0;
  Seconds step = 0;  // usual step; 0 when not known (fewer than two times)
  std::uint64_t gaps = 0;
  bool has_value = false;  // min and max hold the range of the finite values
  double min = 0;          // (fill values left out)
  double max = 0;
  std::string min_text;  // min and max as the file wrote them (the first
  std::string max_text;  // of equal values)
  std::uint64_t nan = 0;
  std::uint64_t infinity = 0;
  std::uint64_t asterisks = 0;  // fields of asterisks, time or value
  // Values the quality tests flag.
  std::uint64_t fill_values = 0;
  std::uint64_t out_of_range = 0;
  std::uint64_t spikes = 0;
  std::uint64_t suspect_zeros = 0;
  std::uint64_t flat_lines = 0;  // runs
  ChartSeries chart;             // filled only when asked for
};

struct FileReport {
  std::string path;
  std::string title;  // first header line without its '%'
  std::string label;  // last words of the second header line, e.g. "hs (m)"
  std::string site;   // the third header line's words
  std::string time_zone;
  std::string datum;
  std::vector<StationSummary> stations;
  std::vector<Finding> findings;  // the first findings_kept of each kind
  std::array<std::uint64_t, FINDING_KIND_COUNT> finding_counts{};  // all of them
  // Runs of findings of one kind on consecutive lines of one station, each
  // finding apart from any other being a run of its own: all of them.
  std::array<std::uint64_t, FINDING_KIND_COUNT> run_counts{};
  // Findings of the kinds a user left out (--ignore): counted only.
  std::array<std::uint64_t, FINDING_KIND_COUNT> ignored_counts{};
  std::uint64_t lines = 0;
  std::uint64_t data_lines = 0;
  // Set when the file cannot be read or is not an IMEDS file: the message
  // (naming the line where it applies) and the line (0 for the whole file).
  bool failed = false;
  std::string error;
  std::uint64_t error_line = 0;
};

// Findings of one kind on consecutive lines of one station, among those
// kept: the first of them, the last line and how many.
struct FindingRun {
  const Finding* first = nullptr;
  std::uint64_t last_line = 0;
  std::uint64_t count = 0;
};

// The runs of the kept findings of `kind`, in line order.
std::vector<FindingRun> finding_runs(const FileReport& report, FindingKind kind);

// Number of findings in all reports.
std::uint64_t total_findings(const std::vector<FileReport>& reports);

// Leaves the findings of `kinds` out of the reports, their counts moved to
// ignored_counts.
void ignore_findings(std::vector<FileReport>& reports, const std::vector<FindingKind>& kinds);

// "1 finding", "2 files": a count and its noun.
std::string counted(std::uint64_t count, std::string_view one, std::string_view many);

// "in 2 files, 1 file not read": the files a summary of findings speaks of.
std::string files_read_text(const std::vector<FileReport>& reports);

// A duration as people read it: "6 min", "20 h 12 min", "1 d 2 h", "45 s".
std::string duration_text(Seconds seconds);

}  // namespace tolvane::check
