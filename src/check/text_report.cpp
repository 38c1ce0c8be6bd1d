// The report for people: an aligned table of stations per file, then the
// findings grouped by kind, the first few of each with their lines.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "text_report.h"

namespace tolvane::check {
namespace {

constexpr std::size_t SHOWN_PER_KIND = 5;

struct Colours {
  std::string_view bold, kind, bad, good, off;
};

Colours colours_for(const TextStyle& style) {
  if (!style.colour) return {"", "", "", "", ""};
  return {"\x1b[1m", "\x1b[1;33m", "\x1b[1;31m", "\x1b[1;32m", "\x1b[0m"};
}

using Row = std::vector<std::string>;

// Columns padded to their widest cell; the first column is left-aligned.
void write_table(std::ostream& out, const std::vector<Row>& rows, std::string_view bold,
                 std::string_view off) {
  std::vector<std::size_t> widths;
  for (const Row& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line = "  ";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& cell = rows[r][c];
      const std::string pad(widths[c] - cell.size(), ' ');
      line += c == 0 ? cell + pad : pad + cell;
      if (c + 1 < rows[r].size()) line += "  ";
    }
    line.erase(line.find_last_not_of(' ') + 1);
    if (r == 0) {
      out << bold << line << off << '\n';
    } else {
      out << line << '\n';
    }
  }
}

void write_file_table(std::ostream& out, const FileReport& report, const Colours& c) {
  out << c.bold << report.path << c.off;
  if (!report.title.empty()) out << "  " << report.title;
  out << "  (" << report.stations.size()
      << (report.stations.size() == 1 ? " station, " : " stations, ") << report.data_lines
      << (report.data_lines == 1 ? " data line)\n" : " data lines)\n");
  out << "  site " << (report.site.empty() ? "-" : report.site) << "  time zone "
      << (report.time_zone.empty() ? "-" : report.time_zone) << "  datum "
      << (report.datum.empty() ? "-" : report.datum) << '\n';
  if (report.stations.empty()) return;
  std::vector<Row> rows;
  rows.push_back({"station", "latitude", "longitude", "records", "first", "last", "step", "gaps",
                  "min", "max", "NaN", "inf", "***"});
  for (const StationSummary& s : report.stations) {
    rows.push_back({s.identifier.empty() ? "(none)" : s.identifier, number_text(s.latitude),
                    number_text(s.longitude), std::to_string(s.records),
                    s.has_time ? imeds::time_text(s.first) : "-",
                    s.has_time ? imeds::time_text(s.last) : "-", duration_text(s.step),
                    std::to_string(s.gaps), s.has_value ? number_text(s.min) : "-",
                    s.has_value ? number_text(s.max) : "-", std::to_string(s.nan),
                    std::to_string(s.infinity), std::to_string(s.asterisks)});
  }
  write_table(out, rows, c.bold, c.off);
}

}  // namespace

void write_text_report(std::ostream& out, const std::vector<FileReport>& reports,
                       const TextStyle& style) {
  const Colours c = colours_for(style);
  bool first = true;
  for (const FileReport& report : reports) {
    if (report.failed) continue;
    if (!first) out << '\n';
    first = false;
    write_file_table(out, report, c);
  }
  const std::uint64_t total = total_findings(reports);
  const std::string files = " " + files_read_text(reports);
  out << '\n';
  if (total == 0) {
    out << c.good << "no findings" << c.off << files << '\n';
    return;
  }
  out << c.bad << counted(total, "finding", "findings") << c.off << files << '\n';
  for (int k = 0; k < FINDING_KIND_COUNT; ++k) {
    const auto kind = static_cast<FindingKind>(k);
    std::uint64_t count = 0;
    std::uint64_t runs = 0;
    for (const FileReport& report : reports) {
      count += report.finding_counts[kind];
      runs += report.run_counts[kind];
    }
    if (count == 0) continue;
    // Findings on consecutive lines are told as one run: its first, with
    // the lines it spans.
    const bool in_runs = runs < count;
    out << '\n' << c.kind << finding_name(kind) << c.off << " (" << count;
    if (in_runs) out << " in " << counted(runs, "run", "runs");
    out << "): " << finding_consequence(kind) << '\n';
    std::size_t shown = 0;
    for (const FileReport& report : reports) {
      for (const FindingRun& run : finding_runs(report, kind)) {
        if (shown == SHOWN_PER_KIND) break;
        ++shown;
        const Finding& finding = *run.first;
        out << "  " << report.path;
        if (finding.line > 0) out << ':' << finding.line;
        if (run.count > 1) out << '-' << run.last_line;
        if (!finding.station.empty()) out << " [" << finding.station << ']';
        out << ' ' << finding.text;
        if (run.count > 1) out << " (the first of " << run.count << " in a row)";
        out << '\n';
      }
    }
    const std::uint64_t told = in_runs ? runs : count;
    if (told > shown) {
      out << "  ... and " << told - shown << (in_runs ? " more runs\n" : " more\n");
    }
  }
}

}  // namespace tolvane::check
