// The report for people: an aligned table of stations per file, then the
// findings grouped by kind, the first few of each with their lines.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "text_report.h"

#include "report/terminal_text.h"
#include "report/text_table.h"

namespace tolvane::check {
namespace {

// The limit holds for a kind over all files together, and a run counts as one.
constexpr std::size_t SHOWN_PER_KIND = 5;

using report::styled;
using report::terminal_text;
using report::TextStyle;

void write_file_table(std::ostream& out, const FileReport& report, const TextStyle& style) {
  out << styled(style, report::STYLE_HEADING, terminal_text(report.path));
  if (!report.title.empty()) out << "  " << terminal_text(report.title);
  out << "  (" << report.stations.size()
      << (report.stations.size() == 1 ? " station, " : " stations, ") << report.data_lines
      << (report.data_lines == 1 ? " data line)\n" : " data lines)\n");
  out << "  site " << (report.site.empty() ? "-" : terminal_text(report.site)) << "  time zone "
      << (report.time_zone.empty() ? "-" : terminal_text(report.time_zone)) << "  datum "
      << (report.datum.empty() ? "-" : terminal_text(report.datum)) << '\n';
  // A file without stations gets its heading lines but no table.
  if (report.stations.empty()) return;
  report::TextTable table;
  table.align = {report::ALIGN_LEFT};
  table.indent = "  ";
  std::vector<std::vector<std::string>>& rows = table.rows;
  rows.push_back({"station", "latitude", "longitude", "records", "first", "last", "step", "gaps",
                  "min", "max", "NaN", "inf", "***"});
  for (const StationSummary& s : report.stations) {
    // Times and values that were not found show as a dash, because their fields would otherwise
    // show the default 0 as if it had been read.
    rows.push_back({s.identifier.empty() ? "(none)" : terminal_text(s.identifier),
                    report::shortest_text(s.latitude), report::shortest_text(s.longitude),
                    std::to_string(s.records), s.has_time ? imeds::time_text(s.first) : "-",
                    s.has_time ? imeds::time_text(s.last) : "-", duration_text(s.step),
                    std::to_string(s.gaps), s.has_value ? terminal_text(s.min_text) : "-",
                    s.has_value ? terminal_text(s.max_text) : "-", std::to_string(s.nan),
                    std::to_string(s.infinity), std::to_string(s.asterisks)});
  }
  report::write_text_table(out, table, style);
}

}  // namespace

void write_text_report(std::ostream& out, const std::vector<FileReport>& reports,
                       const TextStyle& style) {
  bool first = true;
  for (const FileReport& report : reports) {
    // A failed file gets no table here, but files_read_text below still counts it as not read.
    if (report.failed) continue;
    if (!first) out << '\n';
    first = false;
    write_file_table(out, report, style);
  }
  const std::uint64_t total = total_findings(reports);
  const std::string files = " " + files_read_text(reports);
  out << '\n';
  if (total == 0) {
    out << styled(style, report::STYLE_GOOD, "no findings") << files << '\n';
    return;
  }
  out << styled(style, report::STYLE_BAD, counted(total, "finding", "findings")) << files << '\n';
  for (int k = 0; k < FINDING_KIND_COUNT; ++k) {
    const auto kind = static_cast<FindingKind>(k);
    std::uint64_t count = 0;
    std::uint64_t runs = 0;
    // The totals come from the stored counts, not from the findings list, which keeps just the
    // first of each kind.
    for (const FileReport& report : reports) {
      count += report.finding_counts[kind];
      runs += report.run_counts[kind];
    }
    if (count == 0) continue;
    // Findings on consecutive lines are told as one run: its first, with
    // the lines it spans.
    const bool in_runs = runs < count;
    out << '\n' << styled(style, report::STYLE_KIND, finding_name(kind)) << " (" << count;
    if (in_runs) out << " in " << counted(runs, "run", "runs");
    out << "): " << finding_consequence(kind) << '\n';
    std::size_t shown = 0;
    for (const FileReport& report : reports) {
      for (const FindingRun& run : finding_runs(report, kind)) {
        // Leaves the inner loop only. The remaining files are still visited, but the same test
        // stops each of them before anything is printed.
        if (shown == SHOWN_PER_KIND) break;
        ++shown;
        const Finding& finding = *run.first;
        out << "  " << terminal_text(report.path);
        if (finding.line > 0) out << ':' << finding.line;
        if (run.count > 1) out << '-' << run.last_line;
        if (!finding.station.empty()) out << " [" << terminal_text(finding.station) << ']';
        out << ' ' << terminal_text(finding.text);
        if (run.count > 1) out << " (the first of " << run.count << " in a row)";
        out << '\n';
      }
    }
    // `shown` counts runs, so it is compared with runs when findings are grouped. Otherwise each
    // run is a single finding and the plain count fits.
    const std::uint64_t told = in_runs ? runs : count;
    // The test also keeps the unsigned subtraction from wrapping round. With 8 runs and 5 shown,
    // the line says "... and 3 more runs".
    if (told > shown) {
      out << "  ... and " << told - shown << (in_runs ? " more runs\n" : " more\n");
    }
  }
}

}  // namespace tolvane::check
