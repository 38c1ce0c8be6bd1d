#include "tide_html.h"

#include <cstdio>
#include <string>

#include "../page/page.h"

namespace tolvane::compare {
namespace {

using json = nlohmann::ordered_json;
using page::html_text;

std::string cell(const std::optional<double>& value, int decimals) {
  if (!value) return "<td>-</td>";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  return std::string("<td>") + text + "</td>";
}

std::string verdict_cell(const std::optional<bool>& pass) {
  if (!pass) return "<td>-</td>";
  return *pass ? "<td class=\"pass\">pass</td>" : "<td class=\"fail\">FAIL</td>";
}

void write_extrema_row(std::ostream& out, const std::string& name, const char* kind,
                       const tides::ExtremaSkill& s) {
  out << "<tr><td class=\"text\">" << html_text(name) << "</td><td class=\"text\">" << kind
      << "</td><td>" << s.observed << "</td><td>" << s.model << "</td><td>" << s.matched
      << "</td><td>" << s.unmatched_observed << "</td><td>" << s.unmatched_model << "</td>"
      << cell(s.amplitude_bias, 4) << cell(s.amplitude_rmse, 4) << cell(s.amplitude_cf, 1)
      << cell(s.time_mean, 2) << cell(s.time_rmse, 2) << cell(s.time_cf, 1)
      << verdict_cell(s.time_pass) << "</tr>\n";
}

// Times and values of a list of extrema.
json extrema_data(const std::vector<tides::Extremum>& list) {
  json times = json::array(), values = json::array();
  for (const tides::Extremum& e : list) {
    times.push_back(e.time);
    values.push_back(e.value);
  }
  return json{{"t", std::move(times)}, {"v", std::move(values)}};
}

}  // namespace

void write_tides_tables(std::ostream& out, const Comparison& c) {
  if (!c.all_tides) return;
  out << "<h3>High and low waters</h3>\n<p>Each model high (low) water matched with the nearest "
         "observed one within 3 h; amplitude errors model &minus; observed, times in hours "
         "(pass: &ge; 90 % within 0.5 h).</p>\n<table class=\"extrema\">\n<tr><th "
         "class=\"text\">station</th><th class=\"text\">kind</th><th>observed</th><th>model</th>"
         "<th>matched</th><th>unm. obs.</th><th>unm. model</th><th>bias</th>"
         "<th>rmse</th><th>cf %</th><th>time mean h</th><th>time rmse h</th><th>time cf %</th>"
         "<th>timing</th></tr>\n";
  for (const StationResult& station : c.stations) {
    if (!station.tides) continue;
    write_extrema_row(out, station.identifier, "high", station.tides->high_water);
    write_extrema_row(out, station.identifier, "low", station.tides->low_water);
  }
  write_extrema_row(out, "all", "high", c.all_tides->high_water);
  write_extrema_row(out, "all", "low", c.all_tides->low_water);
  out << "</table>\n";
}

json tides_chart_data(const StationTides& tides) {
  return json{{"observed_highs", extrema_data(tides.observed_extrema.highs)},
              {"observed_lows", extrema_data(tides.observed_extrema.lows)},
              {"model_highs", extrema_data(tides.model_extrema.highs)},
              {"model_lows", extrema_data(tides.model_extrema.lows)}};
}

}  // namespace tolvane::compare
