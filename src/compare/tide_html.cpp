/*
 * Writes the tide section of the HTML page and collects the points that the station charts draw.
 * The tables run from a summary and the residuals through a folded block per station, with its
 * phasor diagram, to the high and low waters, and stations without tides are left out of them. The
 * table writers share small cell helpers that turn a missing value into a dash, so a row keeps its
 * number of cells. write_tides_tables checks for pooled tides once, and the helpers below it rely
 * on that when they read all_tides. Station identifiers, constituent names and notes pass through
 * html_text before they reach the markup.
 */
#include "tide_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "../page/page.h"
#include "html_report.h"
#include "svg_number.h"

namespace tolvane::compare {
namespace {

using json = nlohmann::ordered_json;
using page::html_text;

// The decimals are fixed per column by the caller, e.g. 0.12345 with 4 decimals gives 0.1235 or
// 0.1234, depending on how the double lies to the tie.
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

// Writes 14 cells, which must agree in number and order with the heading in write_tides_tables.
// The kind goes out unescaped, so it has to be a literal such as "high" or "low".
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
  // Two parallel arrays: entry i of "t" and entry i of "v" belong to the same extremum, so both
  // must grow together.
  json times = json::array(), values = json::array();
  for (const tides::Extremum& e : list) {
    times.push_back(e.time);
    values.push_back(e.value);
  }
  return json{{"t", std::move(times)}, {"v", std::move(values)}};
}

// Radians in one degree. Phases are stored in degrees, while std::cos and std::sin take radians.
constexpr double DEGREE = 3.14159265358979323846 / 180;

// Here true is the bad outcome, the reverse of verdict_cell: a raised flag gets the "fail" class,
// and a dash means the constituent was not judged.
std::string flag_cell(const std::optional<bool>& flag) {
  if (!flag) return "<td>-</td>";
  return *flag ? "<td class=\"fail\">flag</td>" : "<td>ok</td>";
}

// An infinite ratio is a real result and is shown as such, whereas NaN means it could not be
// computed and becomes the dash of an empty cell.
std::string snr_cell(double snr) {
  if (std::isinf(snr)) return "<td>inf</td>";
  return cell(std::isnan(snr) ? std::nullopt : std::optional<double>(snr), 1);
}

void write_summary(std::ostream& out, const Comparison& c) {
  out << "<h3>Tides</h3>\n<p>Observed and model series analysed on the pairs, the "
         "constituents chosen from the observed ones; a constituent whose observed snr is 2 or "
         "more is flagged beyond the thresholds. WOF: pairs beyond 2X on opposite sides of the "
         "observed tide (pass: &le; 0.5 %).</p>\n<table class=\"tides\">\n<tr><th "
         "class=\"text\">station</th><th>constituents</th><th>judged</th><th>flagged</th>"
         "<th>constants</th><th>wof %</th><th>wof</th><th class=\"text\">note</th></tr>\n";
  for (const StationResult& station : c.stations) {
    if (!station.tides) continue;
    const StationTides& t = *station.tides;
    std::size_t judged = 0, flagged = 0;
    for (const ConstituentDifference& d : t.constituents) {
      // The presence of the amplitude flag stands for "judged". The next lines read the other two
      // flags without a test, so all three must be set together or not at all. A constituent with
      // several raised flags still counts once: with 5 constituents, 3 of them judged and one of
      // those raising two flags, the row reads 5, 3, 1.
      if (!d.amplitude_flag) continue;
      ++judged;
      if (*d.amplitude_flag || *d.phase_flag || *d.vector_flag) ++flagged;
    }
    out << "<tr><td class=\"text\">" << html_text(station.identifier) << "</td><td>"
        << t.constituents.size() << "</td><td>" << judged << "</td><td>" << flagged << "</td>"
        << verdict_cell(t.pass) << cell(t.wof, 2) << verdict_cell(t.wof_pass)
        << "<td class=\"text\">" << html_text(t.note) << "</td></tr>\n";
  }
  // Constituents are judged per station only, so the pooled row leaves the three counts blank and
  // puts a dash for the constants. Only the WOF has a pooled figure.
  out << "<tr><td class=\"text\">all</td><td></td><td></td><td></td><td>-</td>"
      << cell(c.all_tides->wof, 2) << verdict_cell(c.all_tides->wof_pass)
      << "<td></td></tr>\n</table>\n";
}

void write_residuals(std::ostream& out, const Comparison& c) {
  out << "<h3>Non-tidal residuals</h3>\n<p>Each series minus the tide of its own "
         "analysis.</p>\n<table class=\"residual\">\n"
      << detail::STATISTICS_HEAD;
  for (std::size_t i = 0; i < c.stations.size(); ++i) {
    const StationResult& station = c.stations[i];
    if (!station.tides) continue;
    // The number is the station's place in the whole list, not in this table, so skipped stations
    // leave gaps: if the second of three has no tides, the rows are numbered 1 and 3. A station
    // with tides but no residual keeps its row, filled from a default Statistics.
    detail::write_statistics_row(out, std::to_string(i + 1), station.identifier,
                                 station.tides->residual.value_or(Statistics{}));
  }
  detail::write_statistics_row(out, "", "all", c.all_tides->residual);
  out << "</table>\n";
}

// The judged constituents, largest first (at most eight), as phasors
// A e^{ig}: observed and model points joined by their vector difference.
std::string phasor_svg(const std::vector<ConstituentDifference>& constituents) {
  // Pointers into the caller's vector, valid as long as it is neither changed nor destroyed, which
  // holds for the length of this call.
  std::vector<const ConstituentDifference*> shown;
  double reach = 0;
  for (const ConstituentDifference& d : constituents) {
    // Takes the first eight judged entries as they come. They are the largest only because
    // StationTides keeps its constituents by observed amplitude; nothing is sorted here.
    if (!d.amplitude_flag || shown.size() == 8) continue;
    shown.push_back(&d);
    // The longest of the shown amplitudes, observed or model, so that no point falls outside the
    // circle. The model's values are read without a test: a judged constituent must have them.
    reach = std::max({reach, d.observed_amplitude, *d.model_amplitude});
  }
  // The scale below divides by reach, so zero amplitudes would give no usable picture. The empty
  // string tells write_constituents to leave out the figure.
  if (shown.empty() || !(reach > 0) || !std::isfinite(reach)) return {};
  using detail::svg_number;
  // These sizes are repeated as plain numbers in the markup below: centre 160, circle radius 140,
  // and axes from 160 - 140 = 20 to 160 + 140 = 300. A change here has to be made there as well.
  constexpr double SIZE = 320, CENTRE = SIZE / 2, RADIUS = 140;
  const double scale = RADIUS / reach;
  std::string svg =
      "<svg class=\"phasors\" width=\"320\" height=\"320\" viewBox=\"0 0 320 "
      "320\"><circle class=\"grid\" cx=\"160\" cy=\"160\" r=\"140\"/><path "
      "class=\"grid\" d=\"M20 160H300M160 20V300\"/>";
  // Turns amplitude and phase into a point, counterclockwise from the right-hand axis. The sine is
  // subtracted because y grows downwards in SVG. With reach 0.7 the scale is 200, so amplitude
  // 0.35 at 90 degrees lands at x = 160, y = 160 - 70 = 90.
  const auto at = [&](double amplitude, double phase) {
    return std::pair<double, double>{CENTRE + scale * amplitude * std::cos(phase * DEGREE),
                                     CENTRE - scale * amplitude * std::sin(phase * DEGREE)};
  };
  for (const ConstituentDifference* d : shown) {
    const auto [ox, oy] = at(d->observed_amplitude, d->observed_phase);
    const auto [mx, my] = at(*d->model_amplitude, *d->model_phase);
    svg += "<g class=\"phasor\"><path class=\"difference\" d=\"M" + svg_number(ox) + " " +
           svg_number(oy) + "L" + svg_number(mx) + " " + svg_number(my) +
           "\"/><circle class=\"observed\" cx=\"" + svg_number(ox) + "\" cy=\"" + svg_number(oy) +
           "\" r=\"3.5\"/><circle class=\"model\" cx=\"" + svg_number(mx) + "\" cy=\"" +
           svg_number(my) + "\" r=\"3.5\"/><text x=\"" + svg_number(ox + 5) + "\" y=\"" +
           svg_number(oy - 5) + "\">" + html_text(d->name) + "</text></g>";
  }
  return svg + "<text x=\"4\" y=\"316\">radius " + html_text(std::to_string(reach)) +
         "; angle: Greenwich phase</text></svg>";
}

// The caller must have checked that the station has tides. A station without constituents still
// gets its block, so that the note explaining why can be read.
void write_constituents(std::ostream& out, const StationResult& station) {
  const StationTides& t = *station.tides;
  out << "<details class=\"constituents\"><summary>Constituents at "
      << html_text(station.identifier) << " (" << t.constituents.size() << ")</summary>\n";
  if (!t.note.empty()) out << "<p>" << html_text(t.note) << "</p>\n";
  if (!t.constituents.empty()) {
    out << "<div class=\"figures\"><table>\n<tr><th class=\"text\">name</th><th>freq. "
           "cph</th><th>obs. amp.</th><th>obs. phase &deg;</th><th>model amp.</th><th>model "
           "phase &deg;</th><th>amp. diff.</th><th>phase diff. &deg;</th><th>vector diff.</th>"
           "<th>obs. snr</th><th>amp.</th><th>phase</th><th>vector</th></tr>\n";
    for (const ConstituentDifference& d : t.constituents) {
      out << "<tr><td class=\"text\">" << html_text(d.name) << "</td>" << cell(d.frequency, 7)
          << cell(d.observed_amplitude, 4) << cell(d.observed_phase, 2)
          << cell(d.model_amplitude, 4) << cell(d.model_phase, 2) << cell(d.amplitude_difference, 4)
          << cell(d.phase_difference, 2) << cell(d.vector_difference, 4) << snr_cell(d.observed_snr)
          << flag_cell(d.amplitude_flag) << flag_cell(d.phase_flag) << flag_cell(d.vector_flag)
          << "</tr>\n";
    }
    out << "</table>\n";
    // Built before the figure is opened, so that a station with no judged constituents gets the
    // table without an empty frame beside it.
    const std::string phasors = phasor_svg(t.constituents);
    if (!phasors.empty()) {
      out << "<figure><figcaption>Phasors of the judged constituents (observed black, model "
             "red)</figcaption>\n"
          << phasors << "</figure>\n";
    }
    out << "</div>\n";
  }
  out << "</details>\n";
}

}  // namespace

void write_tides_tables(std::ostream& out, const Comparison& c) {
  // Guards the unconditional reads of all_tides here and in the two writers called next.
  if (!c.all_tides) return;
  write_summary(out, c);
  write_residuals(out, c);
  for (const StationResult& station : c.stations) {
    if (station.tides) write_constituents(out, station);
  }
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
  json out{{"observed_highs", extrema_data(tides.observed_extrema.highs)},
           {"observed_lows", extrema_data(tides.observed_extrema.lows)},
           {"model_highs", extrema_data(tides.model_extrema.highs)},
           {"model_lows", extrema_data(tides.model_extrema.lows)}};
  // Without a residual the two keys are absent rather than empty, so a reader of this data has to
  // test for them. The extrema keys are present in either case, if need be with empty lists.
  if (tides.residual) {
    out["residual_observed"] = tides.chart_observed_residual;
    out["residual_model"] = tides.chart_model_residual;
  }
  return out;
}

}  // namespace tolvane::compare
