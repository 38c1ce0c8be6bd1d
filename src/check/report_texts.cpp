// The texts of a report's durations and counts, shared by the reports.
#include "report_model.h"

namespace tolvane::check {

std::string counted(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

std::string files_read_text(const std::vector<FileReport>& reports) {
  std::size_t read = 0;
  for (const FileReport& report : reports) read += report.failed ? 0 : 1;
  std::string text = "in " + counted(read, "file", "files");
  if (read < reports.size())
    text += ", " + counted(reports.size() - read, "file", "files") + " not read";
  return text;
}

std::string duration_text(Seconds seconds) {
  // A step of 0, meaning not known, shows as a dash.
  if (seconds <= 0) return "-";
  static constexpr struct {
    Seconds length;
    const char* unit;
  } UNITS[] = {{86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}};
  std::string text;
  for (const auto& unit : UNITS) {
    const Seconds count = seconds / unit.length;
    seconds %= unit.length;
    // Units with a count of zero are left out: 86460 seconds gives "1 d 1 min", and 72720 gives
    // "20 h 12 min".
    if (count == 0) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(count) + ' ' + unit.unit;
  }
  return text;
}

std::vector<FindingRun> finding_runs(const FileReport& report, FindingKind kind) {
  std::vector<FindingRun> runs;
  for (const Finding& finding : report.findings) {
    if (finding.kind != kind) continue;
    if (!runs.empty() && finding.line == runs.back().last_line + 1 && finding.line > 1 &&
        finding.station == runs.back().first->station) {
      runs.back().last_line = finding.line;
      ++runs.back().count;
      continue;
    }
    // The run points into report.findings, so that vector must stay unchanged while the runs are
    // in use.
    runs.push_back(FindingRun{&finding, finding.line, 1});
  }
  return runs;
}

}  // namespace tolvane::check
