// The page: one self-contained HTML file with the station tables, the
// findings and one chart per station. Every text taken from the files is
// escaped where it lands: as HTML text in the tables, and inside the chart
// data, whose JSON has no '<', '>' or '&' left, so nothing can end its script.
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "html_report.h"
#include "json_document.h"
#include "page_assets.h"

namespace tolvane::check {
namespace {

using json = nlohmann::ordered_json;

constexpr std::size_t PAGE_FINDINGS_PER_KIND = 100;  // per file

std::string html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// JSON safe inside a script element: the three characters appear only
// within strings, where their \u forms mean the same.
std::string script_json(const json& value) {
  const std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        out += c;
    }
  }
  return out;
}

const char* const PAGE_STYLE = R"(
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; } h2 { font-size: 1.2em; margin-top: 1.6em; } h3 { font-size: 1em; }
table { border-collapse: collapse; margin: 0.5em 0 1em; }
th, td { padding: 2px 8px; border-bottom: 1px solid #ddd; text-align: right; white-space: pre; }
th { background: #f3f3f3; } td.text, th.text { text-align: left; }
.bad { color: #b00; font-weight: bold; } .good { color: #070; font-weight: bold; }
.kind { font-family: monospace; } .chart { margin-bottom: 1.5em; }
)";

// Draws one chart per entry of the chart data, the files' series on one time
// axis; drag to zoom, double-click to zoom out.
const char* const PAGE_SCRIPT = R"(
(function () {
  var data = JSON.parse(document.getElementById('chart-data').textContent);
  var box = document.getElementById('charts');
  var colours = ['#1f77b4', '#d62728', '#2ca02c', '#9467bd', '#ff7f0e', '#8c564b'];
  var width = Math.max(480, Math.min(1200, (box.clientWidth || 960) - 20));
  data.charts.forEach(function (chart) {
    var div = document.createElement('div');
    div.className = 'chart';
    var title = document.createElement('h3');
    title.textContent = chart.title;
    div.appendChild(title);
    box.appendChild(div);
    var times = [];
    chart.series.forEach(function (s) { for (var i = 0; i < s.t.length; i++) times.push(s.t[i]); });
    times.sort(function (a, b) { return a - b; });
    times = times.filter(function (t, i) { return i === 0 || t !== times[i - 1]; });
    var at = new Map();
    times.forEach(function (t, i) { at.set(t, i); });
    var columns = [times];
    var series = [{}];
    chart.series.forEach(function (s, n) {
      var values = new Array(times.length).fill(null);
      for (var i = 0; i < s.t.length; i++) values[at.get(s.t[i])] = s.v[i];
      columns.push(values);
      series.push({ label: s.label, stroke: colours[n % colours.length], width: 1, spanGaps: true });
    });
    new uPlot({
      width: width, height: 280, series: series,
      scales: { x: { time: true } },
      tzDate: function (ts) { return uPlot.tzDate(new Date(ts * 1e3), 'Etc/UTC'); },
      cursor: { drag: { x: true, y: false } }
    }, columns, div);
  });
  document.body.setAttribute('data-charts', String(data.charts.length));
})();
)";

void write_station_table(std::ostream& out, const FileReport& report) {
  out << "<h3>" << html(report.path);
  if (!report.title.empty()) out << " &mdash; " << html(report.title);
  out << "</h3>\n<table class=\"stations\">\n<tr><th class=\"text\">station</th><th>latitude</th>"
         "<th>longitude</th><th>records</th><th>first</th><th>last</th><th>step</th>"
         "<th>gaps</th><th>min</th><th>max</th><th>NaN</th><th>inf</th><th>***</th></tr>\n";
  for (const StationSummary& s : report.stations) {
    out << "<tr><td class=\"text\">" << html(s.identifier) << "</td><td>" << number_text(s.latitude)
        << "</td><td>" << number_text(s.longitude) << "</td><td>" << s.records << "</td><td>"
        << (s.has_time ? imeds::time_text(s.first) : "-") << "</td><td>"
        << (s.has_time ? imeds::time_text(s.last) : "-") << "</td><td>" << duration_text(s.step)
        << "</td><td>" << s.gaps << "</td><td>" << (s.has_value ? number_text(s.min) : "-")
        << "</td><td>" << (s.has_value ? number_text(s.max) : "-") << "</td><td>" << s.nan
        << "</td><td>" << s.infinity << "</td><td>" << s.asterisks << "</td></tr>\n";
  }
  out << "</table>\n";
}

void write_findings(std::ostream& out, const std::vector<FileReport>& reports) {
  out << "<h2>Findings</h2>\n";
  const std::uint64_t total = total_findings(reports);
  if (total == 0) {
    out << "<p class=\"good\">No findings.</p>\n";
  } else {
    out << "<ul class=\"kinds\">\n";
    for (int k = 0; k < FINDING_KIND_COUNT; ++k) {
      const auto kind = static_cast<FindingKind>(k);
      std::uint64_t count = 0;
      for (const FileReport& report : reports) count += report.finding_counts[kind];
      if (count == 0) continue;
      out << "<li><span class=\"kind\">" << finding_name(kind) << "</span> (" << count
          << "): " << html(finding_consequence(kind)) << "</li>\n";
    }
    out << "</ul>\n";
  }
  out << "<table id=\"findings\">\n<tr><th class=\"text\">kind</th><th class=\"text\">file</th>"
         "<th>line</th><th class=\"text\">station</th><th class=\"text\">what</th></tr>\n";
  for (const FileReport& report : reports) {
    std::vector<std::size_t> shown(FINDING_KIND_COUNT, 0);
    for (const Finding& finding : report.findings) {
      if (shown[finding.kind]++ >= PAGE_FINDINGS_PER_KIND) continue;
      out << "<tr><td class=\"text kind\">" << finding_name(finding.kind)
          << "</td><td class=\"text\">" << html(report.path) << "</td><td>" << finding.line
          << "</td><td class=\"text\">" << html(finding.station) << "</td><td class=\"text\">"
          << html(finding.text) << "</td></tr>\n";
    }
    for (int k = 0; k < FINDING_KIND_COUNT; ++k) {
      const std::uint64_t count = report.finding_counts[static_cast<std::size_t>(k)];
      if (count > PAGE_FINDINGS_PER_KIND) {
        out << "<tr><td class=\"text kind\">" << finding_name(static_cast<FindingKind>(k))
            << "</td><td class=\"text\">" << html(report.path)
            << "</td><td></td><td></td><td class=\"text\">and " << count - PAGE_FINDINGS_PER_KIND
            << " more</td></tr>\n";
      }
    }
  }
  out << "</table>\n";
}

// One chart per station: the same station (by identifier, and by its rank
// among stations of that identifier) in each file gives one series.
json chart_data(const std::vector<FileReport>& reports) {
  json charts = json::array();
  std::map<std::pair<std::string, std::size_t>, std::size_t> chart_of;
  for (const FileReport& report : reports) {
    if (report.failed) continue;
    std::map<std::string, std::size_t> seen;
    for (const StationSummary& station : report.stations) {
      const auto key = std::make_pair(station.identifier, seen[station.identifier]++);
      auto found = chart_of.find(key);
      if (found == chart_of.end()) {
        found = chart_of.emplace(key, charts.size()).first;
        charts.push_back(
            json{{"title", station.identifier.empty() ? "(no identifier)" : station.identifier},
                 {"series", json::array()}});
      }
      json times = json::array();
      json values = json::array();
      for (const ChartPoint& point : station.chart.points) {
        times.push_back(point.time);
        values.push_back(point.value);
      }
      charts[found->second]["series"].push_back(
          json{{"label", report.label.empty() ? report.path : report.label},
               {"t", std::move(times)},
               {"v", std::move(values)}});
    }
  }
  return json{{"charts", std::move(charts)}};
}

}  // namespace

void write_html_report(std::ostream& out, const std::vector<FileReport>& reports) {
  std::size_t checked = 0;
  for (const FileReport& report : reports) checked += report.failed ? 0 : 1;
  const std::uint64_t total = total_findings(reports);
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "script-src 'unsafe-inline'; style-src 'unsafe-inline'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>tolvane-check: "
      << total << (total == 1 ? " finding" : " findings") << "</title>\n<style>"
      << detail::uplot_style() << PAGE_STYLE
      << "</style>\n</head>\n<body>\n<h1>tolvane-check</h1>\n"
      << "<p class=\"" << (total == 0 ? "good" : "bad") << "\">" << total
      << (total == 1 ? " finding" : " findings") << " in " << checked
      << (checked == 1 ? " file" : " files") << "</p>\n<h2>Stations</h2>\n";
  for (const FileReport& report : reports) {
    if (!report.failed) write_station_table(out, report);
  }
  write_findings(out, reports);
  out << "<h2>Charts</h2>\n<p>Drag across a chart to zoom in, double-click to zoom out. Times "
         "are UTC; long series show the lowest and highest value of each group of records.</p>\n"
         "<div id=\"charts\"></div>\n<script type=\"application/json\" id=\"chart-data\">"
      << script_json(chart_data(reports)) << "</script>\n<script>\n/* uPlot "
      << detail::uplot_version() << "\n"
      << detail::uplot_licence() << "*/\n"
      << detail::uplot_script() << "\n</script>\n<script>" << PAGE_SCRIPT
      << "</script>\n</body>\n</html>\n";
}

}  // namespace tolvane::check
