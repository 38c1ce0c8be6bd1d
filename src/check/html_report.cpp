// The page: one self-contained HTML file with the files' headers, a station
// index and map, the station tables, the findings and one chart per station.
// Every text taken from the files is escaped where it lands: as HTML text in
// the tables and the map, and inside the chart data, whose JSON has no '<',
// '>' or '&' left, so nothing can end its script. The script and style that
// draw the charts are src/check/page, embedded at build time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../imeds/header_lines.h"
#include "../imeds/time_zone.h"
#include "../page/page.h"
#include "html_report.h"
#include "json_document.h"
#include "page_assets.h"

namespace tolvane::check {
namespace {

using json = nlohmann::ordered_json;

// Counts table rows, not findings: a run of consecutive lines is one row, so 100 rows can stand
// for many more findings.
constexpr std::size_t PAGE_FINDINGS_PER_KIND = 100;  // per file

// A station of the page: the same station (by identifier, and by its rank
// among stations of that identifier) in each file that was read.
struct PageStation {
  // As the file gives it, possibly empty and not yet escaped.
  std::string identifier;
  std::string anchor;  // id of its section: made here, never from the files
  // Latitude and longitude are those of the first file that has the station; other files'
  // coordinates for it do not change them.
  double latitude = 0;
  double longitude = 0;
  // Pointers into the reports given to write_html_report, in the order of the files. They own
  // nothing and hold only while that vector and its stations stay where they are.
  std::vector<std::pair<const FileReport*, const StationSummary*>> series;
};

// Pairs up stations across files. If the first file has two stations "A" and the second has one,
// the first file's get ranks 0 and 1, and the second file's "A" has rank 0 and joins the first of
// them; rank 1 keeps a section with one series. The result is in order of first appearance.
std::vector<PageStation> page_stations(const std::vector<FileReport>& reports) {
  std::vector<PageStation> stations;
  std::map<std::pair<std::string, std::size_t>, std::size_t> station_of;
  for (const FileReport& report : reports) {
    if (report.failed) continue;
    // Begins anew for each file, since the rank is counted within one file. Kept across files, it
    // would give the second file's "A" a rank of its own and nothing would be paired.
    std::map<std::string, std::size_t> seen;
    for (const StationSummary& summary : report.stations) {
      // A name not met before starts at 0 in the map, and the increment comes after the value is
      // taken, so ranks run 0, 1, 2.
      const auto key = std::make_pair(summary.identifier, seen[summary.identifier]++);
      auto found = station_of.find(key);
      if (found == station_of.end()) {
        // The map holds an index, not a pointer, because push_back may move the stations. The size
        // is taken before the push, which makes it the index of the station about to be added.
        found = station_of.emplace(key, stations.size()).first;
        PageStation station;
        station.identifier = summary.identifier;
        // Numbered from 1, so the first station is "station-1". The number alone makes the anchor
        // unique, even for stations with equal identifiers.
        station.anchor = "station-" + std::to_string(stations.size() + 1);
        station.latitude = summary.latitude;
        station.longitude = summary.longitude;
        stations.push_back(std::move(station));
      }
      stations[found->second].series.emplace_back(&report, &summary);
    }
  }
  return stations;
}

// Gives a link or heading something to show when the identifier is empty. The result still holds
// the file's own text, so callers escape it.
std::string shown_identifier(const std::string& identifier) {
  return identifier.empty() ? "(no identifier)" : identifier;
}

// Each station's identifier links to its section.
void write_station_table(std::ostream& out, const FileReport& report,
                         const std::map<const StationSummary*, std::string>& anchors) {
  // Takes a report that was read, and needs an anchor for every station in it.
  out << "<h3>" << page::html_text(report.path);
  if (!report.title.empty()) out << " &mdash; " << page::html_text(report.title);
  out << "</h3>\n<table class=\"stations\">\n<tr><th class=\"text\">station</th><th>latitude</th>"
         "<th>longitude</th><th>records</th><th>first</th><th>last</th><th>step</th>"
         "<th>gaps</th><th>min</th><th>max</th><th>NaN</th><th>inf</th><th>***</th></tr>\n";
  for (const StationSummary& s : report.stations) {
    // The lookup is by the address of the summary, and at() throws when it is missing. It finds
    // one because page_stations puts every station of the files that were read into some series.
    out << "<tr><td class=\"text\"><a href=\"#" << anchors.at(&s) << "\">"
        << page::html_text(s.identifier) << "</a></td><td>" << report::shortest_text(s.latitude)
        << "</td><td>" << report::shortest_text(s.longitude) << "</td><td>" << s.records
        << "</td><td>" << (s.has_time ? imeds::time_text(s.first) : "-") << "</td><td>"
        << (s.has_time ? imeds::time_text(s.last) : "-") << "</td><td>" << duration_text(s.step)
        << "</td><td>" << s.gaps << "</td><td>"
        << (s.has_value ? report::shortest_text(s.min) : "-") << "</td><td>"
        << (s.has_value ? report::shortest_text(s.max) : "-") << "</td><td>" << s.nan << "</td><td>"
        << s.infinity << "</td><td>" << s.asterisks << "</td></tr>\n";
  }
  out << "</table>\n";
}

// Writes a summary list over all files, one entry per kind found, and then a table file by file.
// The list uses the full counts, so it stays right when the table is cut at its row limit.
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
      std::uint64_t runs = 0;
      for (const FileReport& report : reports) {
        count += report.finding_counts[kind];
        runs += report.run_counts[kind];
      }
      if (count == 0) continue;
      out << "<li><span class=\"kind\">" << finding_name(kind) << "</span> (" << count;
      // Runs are told only where some findings were joined: 12 findings in 3 runs show as "(12 in
      // 3 runs)", while 3 findings on separate lines show just "(3)".
      if (runs < count) out << " in " << counted(runs, "run", "runs");
      out << "): " << page::html_text(finding_consequence(kind)) << "</li>\n";
    }
    out << "</ul>\n";
  }
  out << "<table id=\"findings\">\n<tr><th class=\"text\">kind</th><th class=\"text\">file</th>"
         "<th>line</th><th class=\"text\">station</th><th class=\"text\">what</th></tr>\n";
  for (const FileReport& report : reports) {
    // Findings on consecutive lines are one row: the run's first and its lines.
    for (int k = 0; k < FINDING_KIND_COUNT; ++k) {
      const auto kind = static_cast<FindingKind>(k);
      const std::uint64_t count = report.finding_counts[kind];
      if (count == 0) continue;
      // Fewer runs than findings means at least one row stands for several lines; this decides the
      // wording of the closing row.
      const bool in_runs = report.run_counts[kind] < count;
      std::size_t shown = 0;
      for (const FindingRun& run : finding_runs(report, kind)) {
        // The limit holds for one kind in one file, so a frequent kind cannot crowd out the
        // others.
        if (shown == PAGE_FINDINGS_PER_KIND) break;
        ++shown;
        const Finding& finding = *run.first;
        out << "<tr><td class=\"text kind\">" << finding_name(kind) << "</td><td class=\"text\">"
            << page::html_text(report.path) << "</td><td>" << finding.line;
        // A run shows its first and last line, as in 12–15, and the text of its first finding
        // alone.
        if (run.count > 1) out << "&ndash;" << run.last_line;
        out << "</td><td class=\"text\">" << page::html_text(finding.station)
            << "</td><td class=\"text\">" << page::html_text(finding.text);
        if (run.count > 1) out << " (the first of " << run.count << " in a row)";
        out << "</td></tr>\n";
      }
      // What is left is the full count less the rows written, in the unit the rows were counted
      // in. With 250 runs and 100 rows shown, the last row says "and 150 more runs"; for lone
      // findings it says "and 150 more".
      const std::uint64_t told = in_runs ? report.run_counts[kind] : count;
      if (told > shown) {
        out << "<tr><td class=\"text kind\">" << finding_name(kind)
            << "</td><td class=\"text\">" << page::html_text(report.path)
            << "</td><td></td><td></td><td class=\"text\">and " << told - shown
            << (in_runs ? " more runs" : " more") << "</td></tr>\n";
      }
    }
  }
  out << "</table>\n";
}

// The name and the unit of a header's label: "hs (m)" gives "hs" and "m".
std::pair<std::string, std::string> label_parts(const std::string& label) {
  // The last parenthesis counts, so a name may hold parentheses itself: "level (mean) (m)" gives
  // "level (mean)" and "m".
  const std::size_t open = label.rfind('(');
  // A label that does not end in ')' is all name, with no unit.
  if (open == std::string::npos || label.empty() || label.back() != ')') return {label, ""};
  std::string name = label.substr(0, open);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // In "hs (m)" the size is 6 and open is 3, so one character is taken from position 4. The length
  // cannot go below zero: the '(' stands before the closing ')', which makes the size at least
  // open + 2.
  return {name, label.substr(open + 1, label.size() - open - 2)};
}

// Called only when some file failed; otherwise it would leave a heading over an empty list.
void write_unread_files(std::ostream& out, const std::vector<FileReport>& reports) {
  out << "<h2 id=\"unread\">Files not read</h2>\n<ul class=\"unread\">\n";
  for (const FileReport& report : reports) {
    if (!report.failed) continue;
    out << "<li><span class=\"path\">" << page::html_text(report.path)
        << "</span>: " << page::html_text(report.error) << "</li>\n";
  }
  out << "</ul>\n";
}

// What each file's header says: the variable, the site, the time zone and
// the datum its times and values are given in.
void write_file_table(std::ostream& out, const std::vector<FileReport>& reports) {
  out << "<h2>Files</h2>\n<table id=\"files\">\n<tr><th class=\"text\">file</th>"
         "<th class=\"text\">title</th><th class=\"text\">variable</th><th class=\"text\">site</th>"
         "<th class=\"text\">time zone</th><th class=\"text\">datum</th><th>stations</th>"
         "<th>data lines</th></tr>\n";
  for (const FileReport& report : reports) {
    // A file that failed has its place in the list of unread files instead.
    if (report.failed) continue;
    // All texts here come from the files or the command's paths and pass through html_text; the
    // two counts are numbers and need no escaping.
    out << "<tr><td class=\"text path\">" << page::html_text(report.path)
        << "</td><td class=\"text\">" << page::html_text(report.title) << "</td><td class=\"text\">"
        << page::html_text(report.label) << "</td><td class=\"text\">"
        << page::html_text(report.site) << "</td><td class=\"text\">"
        << page::html_text(report.time_zone.empty() ? "(none given)" : report.time_zone)
        << "</td><td class=\"text\">" << page::html_text(report.datum) << "</td><td>"
        << report.stations.size() << "</td><td>" << report.data_lines << "</td></tr>\n";
  }
  out << "</table>\n";
}

void write_station_index(std::ostream& out, const std::vector<PageStation>& stations) {
  out << "<nav id=\"station-index\">\n<ol>\n";
  // The records of each file apart: a station's series in two files are
  // two counts, never one sum of both.
  for (const PageStation& station : stations) {
    out << "<li><a href=\"#" << station.anchor << "\">"
        << page::html_text(shown_identifier(station.identifier)) << "</a> (";
    // Empty before the first file and "; " from then on, so the list has no separator at either
    // end.
    const char* separator = "";
    for (const auto& [report, summary] : station.series) {
      out << separator << "<span class=\"path\">" << page::html_text(report->path)
          << "</span>: " << counted(summary->records, "record", "records");
      separator = "; ";
    }
    out << ")</li>\n";
  }
  out << "</ol>\n</nav>\n";
}

// One decimal is a tenth of a pixel, fine enough for the map and short in the page. snprintf cuts
// a text that would not fit and does not write past the buffer.
std::string pixel_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The stations as points at their longitude and latitude, on a plain plane
// whose east-west scale is that of the middle latitude: no tiles, no network.
void write_station_map(std::ostream& out, const std::vector<PageStation>& stations) {
  std::vector<const PageStation*> placed;
  for (const PageStation& station : stations) {
    // A NaN or infinite coordinate would spoil the extent and with it the place of every point.
    // Longitudes up to 360 are let in so that files counting from 0 to 360 and files counting from
    // -180 to 180 both work.
    if (std::isfinite(station.latitude) && std::isfinite(station.longitude) &&
        std::fabs(station.latitude) <= 90 && std::fabs(station.longitude) <= 360) {
      placed.push_back(&station);
    }
  }
  // The extent below starts from the first placed station, so there must be one.
  if (placed.empty()) {
    out << "<p class=\"note\">No station has coordinates to place on a map.</p>\n";
    return;
  }
  double west = placed.front()->longitude;
  double east = west;
  double south = placed.front()->latitude;
  double north = south;
  for (const PageStation* station : placed) {
    west = std::min(west, station->longitude);
    east = std::max(east, station->longitude);
    south = std::min(south, station->latitude);
    north = std::max(north, station->latitude);
  }
  // At least a tenth of a degree each way, so one station sits in the middle.
  constexpr double LEAST_SPAN = 0.1;
  const double middle_longitude = (west + east) / 2;
  const double middle_latitude = (south + north) / 2;
  // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees it is drawn half
  // as wide as a degree of latitude. The floor of 0.05 keeps the width from falling to zero near
  // the poles, where it is a divisor.
  const double squeeze = std::max(0.05, std::cos(middle_latitude * 3.14159265358979323846 / 180));
  // Both spans are above zero, whatever the stations: the least width is 0.1 * 0.05 = 0.005.
  const double x_span = std::max(east - west, LEAST_SPAN) * squeeze;
  const double y_span = std::max(north - south, LEAST_SPAN);
  constexpr double WIDTH = 720;
  constexpr double MARGIN = 30;
  constexpr double LABEL_ROOM = 120;  // labels sit right of their point
  // 720 - 60 - 120 leaves 540 pixels for the points.
  const double inner_width = WIDTH - 2 * MARGIN - LABEL_ROOM;
  // The height follows the shape of the area, within 120 to 300 pixels plus the margins, so the
  // map is 180 to 360 high. A lone station on the equator asks for 540 and gets 300, or 360 with
  // margins.
  const double height = std::clamp(inner_width * y_span / x_span, 120.0, 300.0) + 2 * MARGIN;
  // One scale serves both directions, the smaller of the two that fit; two scales would bend the
  // shape of the area. For the lone station on the equator it is the smaller of 5400 and 3000
  // pixels per degree.
  const double scale = std::min(inner_width / x_span, (height - 2 * MARGIN) / y_span);
  const double x_middle = MARGIN + inner_width / 2;
  const double y_middle = height / 2;

  out << "<svg id=\"station-map\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << WIDTH
      << "\" height=\"" << pixel_text(height) << "\" viewBox=\"0 0 " << WIDTH << ' '
      << pixel_text(height) << "\" role=\"img\" aria-label=\"map of the stations\">\n";
  // Names beside the points while they can be read; beyond, on pointing.
  constexpr std::size_t MOST_NAMED = 100;
  const bool labelled = placed.size() <= MOST_NAMED;
  for (const PageStation* station : placed) {
    const double x = x_middle + (station->longitude - middle_longitude) * squeeze * scale;
    // Subtracted because y grows downwards in SVG, while north belongs at the top.
    const double y = y_middle - (station->latitude - middle_latitude) * scale;
    // Escaped once here and used twice below, in the tooltip and in the label.
    const std::string name = page::html_text(shown_identifier(station->identifier));
    out << "<a href=\"#" << station->anchor << "\"><circle cx=\"" << pixel_text(x) << "\" cy=\""
        << pixel_text(y) << "\" r=\"4\"><title>" << name << " ("
        << report::shortest_text(station->latitude) << ", "
        << report::shortest_text(station->longitude) << ")</title></circle>";
    if (labelled) {
      // The point has a radius of 4, so the label starts 3 pixels clear of it; the 4 pixels down
      // bring the text level with the point.
      out << "<text x=\"" << pixel_text(x + 7) << "\" y=\"" << pixel_text(y + 4) << "\">" << name
          << "</text>";
    }
    out << "</a>\n";
  }
  out << "</svg>\n<p class=\"note\">Longitude " << report::shortest_text(west) << " to "
      << report::shortest_text(east) << ", latitude " << report::shortest_text(south) << " to "
      << report::shortest_text(north) << "; east-west distances as at latitude "
      << pixel_text(middle_latitude) << '.';
  // Stations dropped by the coordinate test are counted, so the map does not seem to show all of
  // them. They keep their place in the index and their section.
  if (placed.size() < stations.size()) {
    out << ' ' << counted(stations.size() - placed.size(), "station", "stations")
        << " without usable coordinates left off.";
  }
  out << "</p>\n";
}

// Files that failed have no header to judge and are passed over; with no file read the answer is
// true.
bool all_utc(const std::vector<FileReport>& reports) {
  for (const FileReport& report : reports) {
    if (!report.failed && !imeds::is_utc(report.time_zone)) return false;
  }
  return true;
}

// The words under the Charts heading: how to use them and what time they show.
void write_chart_notes(std::ostream& out, const std::vector<FileReport>& reports) {
  out << "<h2>Charts</h2>\n<p class=\"note\">Drag across a chart to zoom in, double-click to zoom "
         "out. Long series show the lowest and highest value of each group of records. A gap "
         "breaks the line; fill values, NaN and infinite values are left out and counted beside "
         "the chart.</p>\n<p class=\"note\" id=\"time-zones\">";
  if (all_utc(reports)) {
    out << "Times are UTC, as every file's header says.";
  } else {
    out << "Times are drawn as written, on an axis read as UTC, but not every file's header "
           "says UTC:";
    const char* separator = " ";
    // Once one file is not in UTC, every file that was read is named with its zone, those in UTC
    // too, so that the reader can compare them.
    for (const FileReport& report : reports) {
      if (report.failed) continue;
      out << separator << "<span class=\"path\">" << page::html_text(report.path) << "</span> "
          << page::html_text(report.time_zone.empty() ? "gives no time zone"
                                                      : "says " + report.time_zone);
      separator = ", ";
    }
    out << '.';
  }
  out << "</p>\n";
}

// The legend of a series: its variable, its file and its datum, and its
// time zone when not UTC.
std::string legend_text(const FileReport& report) {
  // Parts are joined by a middle dot, written as its two UTF-8 bytes: a label "hs (m)" in a.txt
  // with datum MSL, in UTC, gives "hs (m) · a.txt · MSL". The text is not escaped here, since it
  // goes into the chart data and not straight into HTML.
  std::string legend = report.label.empty() ? "value" : report.label;
  legend += " \xc2\xb7 " + report.path;
  if (!report.datum.empty()) legend += " \xc2\xb7 " + report.datum;
  if (!imeds::is_utc(report.time_zone)) {
    legend += report.time_zone.empty() ? " \xc2\xb7 no time zone given"
                                       : " \xc2\xb7 times " + report.time_zone;
  }
  return legend;
}

// One section per station: its chart's place, or why there is no chart, and
// what was left out of it.
void write_station_sections(std::ostream& out, const std::vector<PageStation>& stations) {
  for (const PageStation& station : stations) {
    // The sum only tells whether the station has any record at all; what is shown further down is
    // counted file by file.
    std::uint64_t records = 0;
    bool drawable = false;
    for (const auto& [report, summary] : station.series) {
      records += summary->records;
      // One file with points is enough for a chart, even if the others have none.
      drawable = drawable || !summary->chart.points.empty();
    }
    out << "<section class=\"station\" id=\"" << station.anchor << "\">\n<h3>"
        << page::html_text(shown_identifier(station.identifier))
        << "</h3>\n<p class=\"note\">latitude " << report::shortest_text(station.latitude)
        << ", longitude " << report::shortest_text(station.longitude) << "</p>\n";
    // Ends the section early, so it has to close the element itself before going on to the next
    // station.
    if (records == 0) {
      out << "<p class=\"no-records\">no records</p>\n</section>\n";
      continue;
    }
    // Per file its records, usual step and gaps, and what the chart leaves out.
    for (const auto& [report, summary] : station.series) {
      out << "<p class=\"note\"><span class=\"path\">" << page::html_text(report->path)
          << "</span>: ";
      if (summary->records == 0) {
        out << "no records</p>\n";
        continue;
      }
      out << counted(summary->records, "record", "records");
      // A step of 0 means there is no usual step to tell, so nothing is said of it.
      if (summary->step > 0) out << ", step " << duration_text(summary->step);
      if (summary->gaps > 0) out << ", " << counted(summary->gaps, "gap", "gaps");
      if (summary->chart.left_out > 0) {
        out << "; " << counted(summary->chart.left_out, "value", "values")
            << " left out of the chart (fill values, NaN or infinite)";
      }
      out << "</p>\n";
    }
    if (!drawable) {
      out << "<p class=\"no-records\">no values to draw</p>\n";
    } else {
      // The element is empty and has no id of its own: the chart data name the section's anchor.
      // It is written under the same condition as the entry in chart_data, at least one series
      // with points, so the two match one to one.
      out << "<div class=\"chart\"></div>\n";
    }
    out << "</section>\n";
  }
}

// The series of a station as the script draws them: a null value after each
// time the line breaks, so that the gap is not spanned.
json series_data(const FileReport& report, const StationSummary& summary) {
  // Sorted in a copy, because the summary is not ours to change. The loop below walks breaks and
  // points side by side and needs the breaks in ascending order.
  std::vector<Seconds> breaks = summary.chart.breaks;
  std::sort(breaks.begin(), breaks.end());
  json times = json::array();
  json values = json::array();
  std::size_t next_break = 0;
  bool drawn = false;
  Seconds previous = 0;
  for (const ChartPoint& point : summary.chart.points) {
    // Takes every break before this point, so each is used once and next_break only moves forward.
    while (next_break < breaks.size() && breaks[next_break] < point.time) {
      const Seconds after = breaks[next_break++];
      // A null goes in one second after the break, and only if that falls strictly between two
      // points drawn. With points at 600 and 7200 and a break at 600, it lands at 601; if the next
      // point were at 601 there would be no room and none is added. Breaks before the first point,
      // or older than the last one drawn, are dropped.
      if (drawn && previous <= after && after + 1 < point.time) {
        times.push_back(after + 1);
        values.push_back(nullptr);
      }
    }
    // Times and values are pushed in pairs, here and for the nulls, so both arrays keep the same
    // length and index i means the same record in both.
    times.push_back(point.time);
    values.push_back(point.value);
    drawn = true;
    previous = point.time;
  }
  const auto [name, unit] = label_parts(report.label);
  // A label such as "(m)" has a unit but no name, and an empty label has neither; the name then
  // falls back to "value".
  return json{{"legend", legend_text(report)},
              {"name", name.empty() ? "value" : name},
              {"unit", unit},
              {"t", std::move(times)},
              {"v", std::move(values)}};
}

// Gathers one chart per station with its series from all files, and leaves out stations with
// nothing to draw.
json chart_data(const std::vector<PageStation>& stations) {
  json charts = json::array();
  for (const PageStation& station : stations) {
    json series = json::array();
    Seconds step = 0;
    for (const auto& [report, summary] : station.series) {
      if (summary->chart.points.empty()) continue;
      series.push_back(series_data(*report, *summary));
      // With files of different steps the chart gets the longest: 600 in one and 3600 in another
      // give 3600. Series without points have no say in it.
      step = std::max(step, summary->step);
    }
    if (series.empty()) continue;
    charts.push_back(json{{"id", station.anchor}, {"step", step}, {"series", std::move(series)}});
  }
  return json{{"charts", std::move(charts)}};
}

// "3 findings in 2 files, 1 file not read", as the text report says it.
std::string summary_text(const std::vector<FileReport>& reports) {
  // Used for both the page's title and its first paragraph, so the two agree.
  const std::uint64_t total = total_findings(reports);
  return (total == 0 ? std::string("no findings") : counted(total, "finding", "findings")) + " " +
         files_read_text(reports);
}

}  // namespace

// Writes the page from top to bottom in one pass. The stations are gathered first because the
// index, map, tables, sections and chart data all link through the same anchors, and they point
// into reports, which must stay unchanged until the end.
void write_html_report(std::ostream& out, const std::vector<FileReport>& reports) {
  const std::uint64_t total = total_findings(reports);
  const bool unread = std::any_of(reports.begin(), reports.end(),
                                  [](const FileReport& report) { return report.failed; });
  const std::vector<PageStation> stations = page_stations(reports);
  const std::string summary = summary_text(reports);
  // The policy forbids the page to load anything at all, which fits a file meant to work offline.
  // Inline scripts and styles have to be allowed, since all of them are embedded in the page.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "script-src 'unsafe-inline'; style-src 'unsafe-inline'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>tolvane-check: "
      << summary << "</title>\n<style>" << page::uplot_style() << '\n'
      << detail::page_style() << "</style>\n</head>\n<body>\n<h1>tolvane-check</h1>\n"
      << "<p id=\"summary\" class=\"" << (total == 0 && !unread ? "good" : "bad") << "\">"
      << summary << "</p>\n";
  if (unread) write_unread_files(out, reports);
  write_file_table(out, reports);
  out << "<h2>Stations</h2>\n";
  if (stations.empty()) {
    out << "<p class=\"note\">No stations.</p>\n";
  } else {
    write_station_index(out, stations);
    write_station_map(out, stations);
  }
  // Keyed by address, not by identifier, since a file may repeat an identifier. The tables below
  // must therefore walk these same reports and not a copy, whose addresses would not be found.
  std::map<const StationSummary*, std::string> anchors;
  for (const PageStation& station : stations) {
    for (const auto& [file, kept] : station.series) anchors[kept] = station.anchor;
  }
  for (const FileReport& report : reports) {
    if (!report.failed) write_station_table(out, report, anchors);
  }
  write_findings(out, reports);
  write_chart_notes(out, reports);
  write_station_sections(out, stations);
  // The order counts: inline scripts run as the browser reaches them, so the sections, the data
  // and uPlot all have to stand before the script that uses them. The data element has a JSON
  // type, so the browser keeps it as text and does not run it.
  out << "<script type=\"application/json\" id=\"chart-data\">"
      << page::script_json(chart_data(stations)) << "</script>\n<script>\n/* uPlot "
      << page::uplot_version() << "\n"
      << page::uplot_licence() << "*/\n"
      << page::uplot_script() << "\n</script>\n<script>\n"
      << detail::page_script() << "</script>\n</body>\n</html>\n";
}

}  // namespace tolvane::check
