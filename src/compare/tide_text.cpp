/*
 * Prints the tide section of the text report as fixed-width tables on a terminal or plain stream.
 * write_tides_text settles one width for the name column and hands it to the summary, residual and
 * extrema tables, while the constituent lists use a layout of their own. The columns line up only
 * because the headings and the rows spell out the same widths separately, so a change to one needs
 * the same change to the other. The pooled tides are checked once at the entry, and the functions
 * it calls rely on that.
 */
#include "tide_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "report/number_text.h"
#include "report/terminal_text.h"

namespace tolvane::compare {
namespace {

using report::TextStyle;

// The width is a minimum, so a longer number is printed whole and pushes the rest of its line to
// the right. The buffer holds the 20 digits of the largest 64-bit value and the widths used here,
// at most 13.
std::string count(std::uint64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*llu", width, static_cast<unsigned long long>(value));
  return text;
}

// Fills up on the right. The maximum keeps resize from cutting a text longer than its column.
std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

// Fills up on the left, e.g. "judged" in 8 gets two spaces in front. The comparison comes first
// because the subtraction is unsigned and would wrap to a huge count for a text wider than its
// column.
std::string right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Prints the name as given, so callers pass it through terminal_text first. The kind must be four
// characters long, which is why the callers write "low " with a space. The widths from 7, 7, 9
// onwards repeat those of the heading in write_tides_text.
void write_extrema_line(std::ostream& out, const std::string& name, std::size_t width,
                        const char* kind, const tides::ExtremaSkill& s, const TextStyle& style) {
  out << padded(name, width) << ' ' << kind << count(s.observed, 7) << count(s.model, 7)
      << count(s.matched, 9) << count(s.unmatched_observed, 9) << count(s.unmatched_model, 9)
      << report::fixed_field(s.amplitude_bias, 10, 4)
      << report::fixed_field(s.amplitude_rmse, 10, 4) << report::fixed_field(s.amplitude_cf, 7, 1)
      << report::fixed_field(s.time_mean, 8, 2) << report::fixed_field(s.time_rmse, 8, 2)
      << report::fixed_field(s.time_cf, 7, 1) << "  " << report::verdict_text(style, s.time_pass)
      << '\n';
}

// A figure that may be infinite (a signal-to-noise ratio without noise).
std::string wide(double value, int width, int decimals) {
  // Infinity is written as a word, set to the same width as a number; NaN goes on as a missing
  // value instead.
  if (std::isinf(value)) return right(value > 0 ? "inf" : "-inf", static_cast<std::size_t>(width));
  return report::fixed_field(std::isnan(value) ? std::nullopt : std::optional<double>(value), width,
                             decimals);
}

// One letter per raised flag, always in the order A, G, V: an amplitude and a vector flag without
// a phase flag give "AV". "ok" means judged with nothing raised, "-" not judged at all. The phase
// and vector flags are read without a test, so they must be set whenever the amplitude flag is.
std::string flags(const ConstituentDifference& d) {
  if (!d.amplitude_flag) return "-";
  std::string letters;
  if (*d.amplitude_flag) letters += 'A';
  if (*d.phase_flag) letters += 'G';
  if (*d.vector_flag) letters += 'V';
  return letters.empty() ? "ok" : letters;
}

void write_summary(std::ostream& out, const Comparison& c, std::size_t width,
                   const TextStyle& style) {
  out << "tides (observed and model analysed on the pairs; a constituent of observed snr >= 2 "
         "flagged beyond its thresholds)\n"
      << padded("station", width) << right("constituents", 13) << right("judged", 8)
      << right("flagged", 8) << "  pass" << right("wof %", 9) << "  wof\n";
  for (const StationResult& station : c.stations) {
    if (!station.tides) continue;
    const StationTides& t = *station.tides;
    std::uint64_t judged = 0, flagged = 0;
    for (const ConstituentDifference& d : t.constituents) {
      // Unjudged constituents appear in the first count only, and one with two or three raised
      // flags adds just one to the flagged. So the counts never rise from left to right.
      if (!d.amplitude_flag) continue;
      ++judged;
      if (*d.amplitude_flag || *d.phase_flag || *d.vector_flag) ++flagged;
    }
    out << padded(report::terminal_text(station.identifier), width)
        << count(t.constituents.size(), 13) << count(judged, 8) << count(flagged, 8) << "  "
        << padded(report::verdict_text(style, t.pass), 4) << report::fixed_field(t.wof, 9, 2)
        << "  " << report::verdict_text(style, t.wof_pass) << '\n';
  }
  // The blank spans the three count columns, 13 + 8 + 8 = 29 characters, and the dash fills the
  // pass column, as the pooled tides carry neither counts nor a verdict on the constituents.
  out << padded("all", width) << right("", 13 + 8 + 8) << "  " << padded("-", 4)
      << report::fixed_field(c.all_tides->wof, 9, 2) << "  "
      << report::verdict_text(style, c.all_tides->wof_pass) << '\n';
}

void write_residuals(std::ostream& out, const Comparison& c, std::size_t width,
                     const TextStyle& style) {
  out << "non-tidal residuals (each series minus the tide of its own analysis)\n"
      << detail::statistics_head(width);
  // A station that has tides but no residual keeps its line, printed from a default Statistics, so
  // the same stations appear here as in the summary.
  for (const StationResult& station : c.stations) {
    if (!station.tides) continue;
    detail::write_statistics_line(out, report::terminal_text(station.identifier), width,
                                  station.tides->residual.value_or(Statistics{}), style);
  }
  detail::write_statistics_line(out, "all", width, c.all_tides->residual, style);
}

void write_constituents(std::ostream& out, const StationResult& station) {
  const StationTides& t = *station.tides;
  out << "constituents at " << report::terminal_text(station.identifier);
  // The note is printed even when the list is empty, since it may be the reason for that; the
  // headings are then left out.
  if (!t.note.empty()) out << ": " << report::terminal_text(t.note);
  out << '\n';
  if (t.constituents.empty()) return;
  out << "name      frequency  obs amp obs phase  mod amp mod phase  amp diff phase diff  vec "
         "diff       snr  flags\n";
  for (const ConstituentDifference& d : t.constituents) {
    out << padded(d.name, 6) << report::fixed_field(d.frequency, 11, 7)
        << report::fixed_field(d.observed_amplitude, 9, 4)
        << report::fixed_field(d.observed_phase, 10, 2)
        << report::fixed_field(d.model_amplitude, 9, 4) << report::fixed_field(d.model_phase, 10, 2)
        << report::fixed_field(d.amplitude_difference, 10, 4)
        << report::fixed_field(d.phase_difference, 11, 2)
        << report::fixed_field(d.vector_difference, 10, 4) << wide(d.observed_snr, 10, 1) << "  "
        << flags(d) << '\n';
  }
}

}  // namespace

void write_tides_text(std::ostream& out, const Comparison& c, const TextStyle& style) {
  if (!c.all_tides) return;
  // Starts at the length of the heading "station" and grows with the longest identifier up to 40,
  // so one very long name cannot widen the whole table. Identifiers of 12 and 55 characters give
  // 40; the longer one then runs past its column in the tables padded here. Stations without tides
  // count towards the width too.
  std::size_t width = 7;
  for (const StationResult& station : c.stations) {
    width = std::max(width, std::min<std::size_t>(station.identifier.size(), 40));
  }
  write_summary(out, c, width, style);
  write_residuals(out, c, width, style);
  for (const StationResult& station : c.stations) {
    if (station.tides) write_constituents(out, station);
  }
  out << "high and low waters (amplitude errors model - observed; times in hours)\n"
      << padded("station", width) << " kind" << right("obs", 7) << right("model", 7)
      << right("matched", 9) << right("unm obs", 9) << right("unm mod", 9) << right("bias", 10)
      << right("rmse", 10) << right("cf", 7) << right("t mean", 8) << right("t rmse", 8)
      << right("t cf", 7) << "  pass\n";
  for (const StationResult& station : c.stations) {
    if (!station.tides) continue;
    // Converted once and used for both lines of the station. The high line comes before the low
    // one, as in the pooled pair at the end.
    const std::string name = report::terminal_text(station.identifier);
    write_extrema_line(out, name, width, "high", station.tides->high_water, style);
    write_extrema_line(out, name, width, "low ", station.tides->low_water, style);
  }
  write_extrema_line(out, "all", width, "high", c.all_tides->high_water, style);
  write_extrema_line(out, "all", width, "low ", c.all_tides->low_water, style);
}

}  // namespace tolvane::compare
