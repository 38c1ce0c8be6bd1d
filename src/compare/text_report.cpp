/*
 * Writes the plain-text report, one block for each comparison that did not fail. write_text_report
 * first measures the station names to get one column width, then passes that width to the head, to
 * the station lines and to the pooled line so that their columns start together. The tides, the
 * unpaired stations and the counts of unread lines follow the table. Identifiers, model names and
 * paths go through terminal_text before they reach the stream.
 */
#include "text_report.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "report/number_text.h"
#include "report/terminal_text.h"
#include "tide_text.h"

namespace tolvane::compare {
namespace {

using report::TextStyle;

// Turns seconds into hours with one decimal, 5400 giving 1.5; an absent duration stays absent
// instead of reading as 0.
std::string hours(const std::optional<Seconds>& seconds) {
  if (!seconds) return report::fixed_field(std::nullopt, 7, 1);
  return report::fixed_field(static_cast<double>(*seconds) / 3600.0, 7, 1);
}

}  // namespace

std::string detail::statistics_head(std::size_t width) {
  std::string head = "station";
  // Cuts as well as pads: a width below 7 would shorten the word "station".
  head.resize(width, ' ');
  return head +
         "         n  cover%      bias      rmse       r      si     cf   pof   nof  mdpo h  "
         "mdno h  pass\n";
}

void detail::write_statistics_line(std::ostream& out, const std::string& name, std::size_t width,
                                   const Statistics& s, const TextStyle& style,
                                   const std::string& tail) {
  char count[32];
  std::snprintf(count, sizeof count, "%9llu", static_cast<unsigned long long>(s.n));
  std::string line = name;
  // The larger of the two sizes, so that resize never cuts a name: one of 45 bytes at width 40
  // stays whole and moves its own columns 5 to the right.
  line.resize(std::max(width, name.size()), ' ');
  line += ' ';
  line += count;
  // Coverage is held as a fraction, so 0.975 is shown as 97.5.
  line += report::fixed_field(s.coverage ? std::optional<double>(100 * *s.coverage) : std::nullopt,
                              7, 1);
  line += report::fixed_field(s.bias, 10, 4) + report::fixed_field(s.rmse, 10, 4) +
          report::fixed_field(s.r, 8, 4) + report::fixed_field(s.si, 8, 4) +
          report::fixed_field(s.cf, 7, 1) + report::fixed_field(s.pof, 6, 1) +
          report::fixed_field(s.nof, 6, 1) + hours(s.mdpo) + hours(s.mdno) + "  " +
          report::verdict_text(style, s.pass) + tail;
  out << line << '\n';
}

namespace {

using detail::write_statistics_line;

// A station's name as shown: one holding a blank, or an empty one, quoted
// so that it cannot read as two or as none.
std::string quoted_name(const std::string& name) {
  const std::string shown = report::terminal_text(name);
  // Decided on the raw name, before terminal_text can change it.
  const bool quote = name.empty() || name.find(' ') != std::string::npos;
  return quote ? "'" + shown + "'" : shown;
}

// One station a line, so that a name holding a blank cannot read as two.
void write_names(std::ostream& out, const char* what, const std::vector<std::string>& names) {
  if (names.empty()) return;
  out << what << " (" << names.size() << "):\n";
  for (const std::string& name : names) out << "  " << quoted_name(name) << '\n';
}

}  // namespace

void write_text_report(std::ostream& out, const std::vector<Comparison>& comparisons,
                       const TextStyle& style) {
  bool first = true;
  for (const Comparison& c : comparisons) {
    // Skipped before `first` is cleared, so a failed comparison at the start leaves no blank line
    // above the first block.
    if (c.failed) continue;
    if (!first) out << '\n';
    first = false;
    out << report::terminal_text(c.model) << " against " << report::terminal_text(c.observed);
    if (c.tolerance) out << ", tolerance " << report::shortest_text(*c.tolerance);
    out << '\n';
    for (const std::string& note : c.notes) out << note << '\n';
    // The length of "station", the least width the head can take.
    std::size_t width = 7;
    for (const StationResult& station : c.stations) {
      // Capped at 40, so that one very long identifier does not widen every line.
      width = std::max(width, std::min<std::size_t>(station.identifier.size(), 40));
    }
    out << detail::statistics_head(width);
    for (const StationResult& station : c.stations) {
      // Paired by distance: which model station, and how far.
      const std::string tail =
          station.distance_km ? "  model " + quoted_name(station.model_identifier) + ", " +
                                    report::fixed_text(*station.distance_km, 2) + " km"
                              : "";
      write_statistics_line(out, report::terminal_text(station.identifier), width,
                            station.statistics, style, tail);
    }
    write_statistics_line(out, "all", width, c.all, style);
    write_tides_text(out, c, style);
    write_names(out, "unpaired observed stations", c.unpaired_observed);
    write_names(out, "unpaired model stations", c.unpaired_model);
    // Pointers, so that neither the paths nor the records of unread lines are copied.
    for (const auto& [path, lines] :
         {std::pair{&c.observed, &c.unread_observed}, std::pair{&c.model, &c.unread_model}}) {
      if (lines->count == 0) continue;
      out << report::terminal_text(*path) << ": " << lines->count
          << (lines->count == 1 ? " line" : " lines") << " not read, the first line "
          << lines->first_line << '\n';
    }
  }
}

}  // namespace tolvane::compare
