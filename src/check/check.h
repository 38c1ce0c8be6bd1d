// tolvane-check: reads IMEDS generic files (ours or another writer's) line by
// line and says what the programs that read them next would misread, with a
// summary per station. Offers the file check itself and three reports of its
// result: text for people, JSON for scripts and a self-contained HTML page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane_check {

// The fixed list of findings, in the order the reports show them.
enum FindingKind {
  FINDING_IDENTIFIER_BLANK,
  FINDING_IDENTIFIER_EMPTY,
  FINDING_FIELDS_TOUCH,
  FINDING_ASTERISKS,
  FINDING_INFINITY,
  FINDING_NAN,
  FINDING_TIME_NOT_INCREASING,
  FINDING_GAP,
  FINDING_INVALID_DATE,
  FINDING_EMPTY_STATION_LAST,
  FINDING_UNREADABLE_LINE,
  FINDING_KIND_COUNT
};

// "identifier-blank" and so on: the name scripts and people see.
std::string_view finding_name(FindingKind kind);
// One line on what a reader of the file would do with such a line.
std::string_view finding_consequence(FindingKind kind);

struct Finding {
  FindingKind kind = FINDING_UNREADABLE_LINE;
  std::uint64_t line = 0;  // 1 for the first line of the file
  std::string station;     // identifier of the station it belongs to, if any
  std::string text;        // what was seen, in a few words
};

// A time as seconds since 1970-01-01T00:00:00 (proleptic Gregorian, UTC).
using Seconds = std::int64_t;

// A station's series reduced to at most a few thousand points for a chart:
// per group of records the lowest and the highest value, so spikes stay.
struct ChartPoint {
  Seconds time = 0;
  double value = 0;
};
struct ChartSeries {
  std::vector<ChartPoint> points;  // in file order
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
  bool has_value = false;  // min and max hold the finite values' range
  double min = 0;
  double max = 0;
  std::uint64_t nan = 0;
  std::uint64_t infinity = 0;
  std::uint64_t asterisks = 0;  // fields of asterisks, time or value
  ChartSeries chart;            // filled only when asked for
};

struct FileReport {
  std::string path;
  std::string title;  // first header line without its '%'
  std::string label;  // last words of the second header line, e.g. "hs (m)"
  std::vector<StationSummary> stations;
  std::vector<Finding> findings;  // the first findings_kept of each kind
  std::array<std::uint64_t, FINDING_KIND_COUNT> finding_counts{};  // all of them
  std::uint64_t lines = 0;
  std::uint64_t data_lines = 0;
  // Set when the file cannot be read or is not an IMEDS file: the message
  // (naming the line where it applies) and the line (0 for the whole file).
  bool failed = false;
  std::string error;
  std::uint64_t error_line = 0;
};

struct CheckOptions {
  bool keep_chart = false;           // reduce every series for the page
  std::size_t findings_kept = 1000;  // per kind and file; counts stay exact
  // Called now and then with the bytes read so far, for a progress line.
  std::function<void(std::uint64_t)> progress;
};

// Longest line accepted; longer ones mean the file is not IMEDS text.
inline constexpr std::size_t MAX_LINE = 65536;

// Reads the file at `path` to its end (or to its first fatal fault).
FileReport check_path(const std::string& path, const CheckOptions& options);

// The same check on bytes handed over in pieces by `read_some`, which fills
// at most `size` bytes at `to` and returns how many (0 at the end, -1 on a
// read failure, with errno set).
using ReadSome = std::function<long(char* to, std::size_t size)>;
FileReport check_stream(const std::string& path, const ReadSome& read_some,
                        const CheckOptions& options);

// Number of findings in all reports.
std::uint64_t total_findings(const std::vector<FileReport>& reports);

// "2024-09-26T00:06:00".
std::string time_text(Seconds time);

// Shortest text that reads back as the same double ("30.3986", "-0", "nan").
std::string number_text(double value);

struct TextStyle {
  bool colour = false;
};
void write_text_report(std::ostream& out, const std::vector<FileReport>& reports,
                       const TextStyle& style);
void write_json_report(std::ostream& out, const std::vector<FileReport>& reports);
void write_html_report(std::ostream& out, const std::vector<FileReport>& reports);

}  // namespace tolvane_check
