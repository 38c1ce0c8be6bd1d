#include "text_report.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "report_text.h"
#include "tide_text.h"

namespace tolvane::compare {
namespace {

// A figure in a column `width` wide; one wider than it (a scatter index
// about a mean near zero) keeps a blank before it, so that columns never run
// together.
std::string fixed(const std::optional<double>& value, int width, int decimals) {
  char text[400];  // the widest double, 309 digits before the point
  int length = 0;
  if (value) {
    length = std::snprintf(text, sizeof text, "%*.*f", width, decimals, *value);
  } else {
    length = std::snprintf(text, sizeof text, "%*s", width, "-");
  }
  if (length >= width && text[0] != ' ') return std::string(" ") + text;
  return text;
}

std::string hours(const std::optional<Seconds>& seconds) {
  if (!seconds) return fixed(std::nullopt, 7, 1);
  return fixed(static_cast<double>(*seconds) / 3600.0, 7, 1);
}

std::string verdict(const std::optional<bool>& pass, const TextStyle& style) {
  if (!pass) return "-";
  if (!style.colour) return *pass ? "pass" : "FAIL";
  return *pass ? "\x1b[32mpass\x1b[0m" : "\x1b[1;31mFAIL\x1b[0m";
}

}  // namespace

std::string detail::statistics_head(std::size_t width) {
  std::string head = "station";
  head.resize(width, ' ');
  return head +
         "         n  cover%      bias      rmse       r      si     cf   pof   nof  mdpo h  "
         "mdno h  pass\n";
}

void detail::write_statistics_line(std::ostream& out, const std::string& name, std::size_t width,
                                   const Statistics& s, const TextStyle& style) {
  char count[32];
  std::snprintf(count, sizeof count, "%9llu", static_cast<unsigned long long>(s.n));
  std::string line = name;
  line.resize(std::max(width, name.size()), ' ');
  line += ' ';
  line += count;
  line += fixed(s.coverage ? std::optional<double>(100 * *s.coverage) : std::nullopt, 7, 1);
  line += fixed(s.bias, 10, 4) + fixed(s.rmse, 10, 4) + fixed(s.r, 8, 4) + fixed(s.si, 8, 4) +
          fixed(s.cf, 7, 1) + fixed(s.pof, 6, 1) + fixed(s.nof, 6, 1) + hours(s.mdpo) +
          hours(s.mdno) + "  " + verdict(s.pass, style);
  out << line << '\n';
}

namespace {

using detail::write_statistics_line;

void write_names(std::ostream& out, const char* what, const std::vector<std::string>& names) {
  if (names.empty()) return;
  out << what << ' ' << names.size() << ':';
  for (const std::string& name : names) out << ' ' << detail::printable(name);
  out << '\n';
}

}  // namespace

void write_text_report(std::ostream& out, const std::vector<Comparison>& comparisons,
                       const TextStyle& style) {
  bool first = true;
  for (const Comparison& c : comparisons) {
    if (c.failed) continue;
    if (!first) out << '\n';
    first = false;
    out << detail::printable(c.model) << " against " << detail::printable(c.observed);
    if (c.tolerance) out << ", tolerance " << detail::shortest_number(*c.tolerance);
    out << '\n';
    for (const std::string& note : c.notes) out << note << '\n';
    std::size_t width = 7;
    for (const StationResult& station : c.stations) {
      width = std::max(width, std::min<std::size_t>(station.identifier.size(), 40));
    }
    out << detail::statistics_head(width);
    for (const StationResult& station : c.stations) {
      write_statistics_line(out, detail::printable(station.identifier), width, station.statistics,
                            style);
    }
    write_statistics_line(out, "all", width, c.all, style);
    write_tides_text(out, c, style);
    write_names(out, "unpaired observed stations", c.unpaired_observed);
    write_names(out, "unpaired model stations", c.unpaired_model);
    for (const auto& [path, lines] :
         {std::pair{&c.observed, &c.unread_observed}, std::pair{&c.model, &c.unread_model}}) {
      if (lines->count == 0) continue;
      out << detail::printable(*path) << ": " << lines->count
          << (lines->count == 1 ? " line" : " lines") << " not read, the first line "
          << lines->first_line << '\n';
    }
  }
}

}  // namespace tolvane::compare
