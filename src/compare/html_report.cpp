/*
 * Builds one self-contained page with tables, drawings, chart data and scripts all inline. Each
 * comparison becomes a section that ends in an empty element numbered by its index, while the
 * charts' data follow as one JSON array near the end of the page. Both passes skip failed
 * comparisons, so a section's index is also its position in that array. Data and elements are
 * written ahead of the scripts, which run as soon as the browser reaches them.
 */
#include "html_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "../page/page.h"
#include "page_assets.h"
#include "station_map.h"
#include "svg_number.h"
#include "taylor_diagram.h"
#include "tide_html.h"

namespace tolvane::compare {
namespace {

using json = nlohmann::ordered_json;
using page::html_text;

// A missing figure becomes null rather than 0, which would read as a real value.
json or_null(const std::optional<double>& value) { return value ? json(*value) : json(nullptr); }

}  // namespace

// One station's chart data.
nlohmann::ordered_json detail::station_chart_data(const Comparison& c, const StationResult& s) {
  // A list of pairs that each begin with a string is built as an object, and the ordered type
  // keeps the keys in this order.
  json out{{"id", s.identifier},
           {"tolerance", or_null(c.tolerance)},
           {"t", s.chart.times},
           {"o", s.chart.observed},
           {"m", s.chart.model},
           {"slope", or_null(s.statistics.slope)},
           {"intercept", or_null(s.statistics.intercept)},
           {"qo", s.statistics.quantiles_observed},
           {"qm", s.statistics.quantiles_model}};
  // The key is left out entirely for a station without tides.
  if (s.tides) out["tides"] = tides_chart_data(*s.tides);
  return out;
}

// Builds the whole array in memory; put_chart_data writes the same structure piecemeal, so a
// change to keys, order or the skipping of failures must be made in both.
nlohmann::ordered_json detail::chart_data(const std::vector<Comparison>& comparisons) {
  json list = json::array();
  for (const Comparison& c : comparisons) {
    if (c.failed) continue;
    json stations = json::array();
    for (const StationResult& s : c.stations) stations.push_back(station_chart_data(c, s));
    list.push_back(json{{"unit", c.label}, {"stations", std::move(stations)}});
  }
  return list;
}

namespace {

// The page's data, as script_json(chart_data(...)) gives it, written a
// station at a time: only one station's data is made at once.
void put_chart_data(std::ostream& out, const std::vector<Comparison>& comparisons) {
  out << '[';
  // A flag rather than the loop's position decides on the comma: if the first of three comparisons
  // failed, the second must still open the array without one.
  bool any = false;
  for (const Comparison& c : comparisons) {
    if (c.failed) continue;
    if (any) out << ',';
    any = true;
    out << "{\"unit\":" << page::script_json(json(c.label)) << ",\"stations\":[";
    for (std::size_t i = 0; i < c.stations.size(); ++i) {
      if (i > 0) out << ',';
      out << page::script_json(detail::station_chart_data(c, c.stations[i]));
    }
    out << "]}";
  }
  out << ']';
}

std::string cell(const std::optional<double>& value, int decimals) {
  if (!value) return "<td>-</td>";
  char text[64];
  // The buffer bounds the text, so an extremely large figure is cut off rather than written past
  // the end.
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  return std::string("<td>") + text + "</td>";
}

std::string hours_cell(const std::optional<Seconds>& seconds) {
  if (!seconds) return "<td>-</td>";
  // Seconds are shown as hours with one decimal: 5400 gives 1.5.
  return cell(static_cast<double>(*seconds) / 3600.0, 1);
}

// No verdict shows as a dash, so a station that could not be judged is not mistaken for one that
// failed.
std::string verdict_cell(const std::optional<bool>& pass) {
  if (!pass) return "<td>-</td>";
  return *pass ? "<td class=\"pass\">pass</td>" : "<td class=\"fail\">FAIL</td>";
}

}  // namespace

// Writes 15 cells, which must match the columns of the table's heading. The name is escaped here
// but the number is written as it stands, so callers must pass plain text for it; the pooled row
// passes an empty one.
void detail::write_statistics_row(std::ostream& out, const std::string& number,
                                  const std::string& name, const Statistics& s) {
  out << "<tr><td>" << number << "</td><td class=\"text\">" << html_text(name) << "</td><td>" << s.n
      << "</td>" << cell(s.bias, 4) << cell(s.rmse, 4) << cell(s.crmse, 4) << cell(s.r, 4)
      << cell(s.si, 4) << cell(s.d, 4) << cell(s.cf, 1) << cell(s.pof, 1) << cell(s.nof, 1)
      << hours_cell(s.mdpo) << hours_cell(s.mdno) << verdict_cell(s.pass) << "</tr>\n";
}

namespace {

using detail::write_statistics_row;

void write_names(std::ostream& out, const char* what, const std::vector<std::string>& names) {
  // Without names the paragraph is left out, heading included.
  if (names.empty()) return;
  out << "<p>" << what << ":";
  for (const std::string& name : names) out << " <code>" << html_text(name) << "</code>";
  out << "</p>\n";
}

void write_comparison(std::ostream& out, const Comparison& c, std::size_t index) {
  out << "<section class=\"comparison\">\n<h2>" << html_text(c.model) << " against "
      << html_text(c.observed) << "</h2>\n<p>" << html_text(c.label);
  if (c.tolerance) {
    char text[64];
    // The %g form drops trailing zeros, so a tolerance of 0.150 shows as 0.15.
    std::snprintf(text, sizeof text, "%g", *c.tolerance);
    out << "; tolerance X = " << text << " (pass: cf &ge; 90 %, pof and nof &le; 1 %)";
  } else {
    out << "; no tolerance given: no skill criteria";
  }
  out << ". Times are UTC.</p>\n";
  for (const std::string& note : c.notes) out << "<p class=\"note\">" << html_text(note) << "</p>\n";
  out << "<table class=\"summary\">\n" << detail::STATISTICS_HEAD;
  for (std::size_t i = 0; i < c.stations.size(); ++i) {
    // Numbering starts at 1 and follows the order of the stations, the same list that the map and
    // the Taylor diagram are drawn from; sorting one alone would break the match.
    write_statistics_row(out, std::to_string(i + 1), c.stations[i].identifier,
                         c.stations[i].statistics);
  }
  write_statistics_row(out, "", "all", c.all);
  out << "</table>\n";
  write_tides_tables(out, c);
  write_names(out, "Observed stations without a model partner", c.unpaired_observed);
  write_names(out, "Model stations without an observed partner", c.unpaired_model);
  out << "<div class=\"figures\">\n<figure><figcaption>Stations, coloured by RMSE (green "
         "lowest, red highest; blue when all are alike)</figcaption>\n"
      << station_map_svg(c.stations)
      << "</figure>\n<figure><figcaption>Taylor diagram (stations numbered as in the "
         "table)</figcaption>\n"
      << taylor_svg(c.stations) << "</figure>\n</div>\n<div class=\"stations\" id=\"stations-"
      << index << "\"></div>\n</section>\n";
}

}  // namespace

void write_html_report(std::ostream& out, const std::vector<Comparison>& comparisons) {
  // The policy forbids loading anything from elsewhere and allows only inline scripts and styles,
  // so a linked stylesheet, image or script would not load.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "script-src 'unsafe-inline'; style-src 'unsafe-inline'\">\n"
         "<title>tolvane-compare</title>\n<style>\n"
      << page::uplot_style() << '\n'
      << detail::page_style() << "</style>\n</head>\n<body>\n<h1>Model against observations</h1>\n";
  // Counts only the comparisons that get a section: with a failure in the middle of three, the
  // others are 0 and 1.
  std::size_t index = 0;
  for (const Comparison& c : comparisons) {
    if (c.failed) {
      out << "<p class=\"fail\">Not compared: " << html_text(c.error) << "</p>\n";
      continue;
    }
    write_comparison(out, c, index++);
  }
  // The browser does not run a script element of this type; it only holds text for the page's
  // script to parse.
  out << "<script type=\"application/json\" id=\"chart-data\">";
  put_chart_data(out, comparisons);
  // The library goes before the page's own script because inline scripts run in document order.
  // Its licence sits inside a script comment, so that text must not contain the sequence that
  // closes one.
  out << "</script>\n<script>\n/* uPlot "
      << page::uplot_version() << "\n"
      << page::uplot_licence() << "*/\n"
      << page::uplot_script() << "\n</script>\n<script>\n"
      << detail::page_script() << "</script>\n</body>\n</html>\n";
}

}  // namespace tolvane::compare
