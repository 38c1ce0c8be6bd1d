#include "tide_text.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "report_text.h"

namespace tolvane::compare {
namespace {

std::string fixed(const std::optional<double>& value, int width, int decimals) {
  char text[64];
  if (value) {
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, *value);
  } else {
    std::snprintf(text, sizeof text, "%*s", width, "-");
  }
  return text;
}

std::string count(std::uint64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*llu", width, static_cast<unsigned long long>(value));
  return text;
}

std::string verdict(const std::optional<bool>& pass, const TextStyle& style) {
  if (!pass) return "-";
  if (!style.colour) return *pass ? "pass" : "FAIL";
  return *pass ? "\x1b[32mpass\x1b[0m" : "\x1b[1;31mFAIL\x1b[0m";
}

std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

std::string right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

void write_extrema_line(std::ostream& out, const std::string& name, std::size_t width,
                        const char* kind, const tides::ExtremaSkill& s, const TextStyle& style) {
  out << padded(name, width) << ' ' << kind << count(s.observed, 7) << count(s.model, 7)
      << count(s.matched, 9) << count(s.unmatched_observed, 9) << count(s.unmatched_model, 9)
      << fixed(s.amplitude_bias, 10, 4) << fixed(s.amplitude_rmse, 10, 4)
      << fixed(s.amplitude_cf, 7, 1) << fixed(s.time_mean, 8, 2) << fixed(s.time_rmse, 8, 2)
      << fixed(s.time_cf, 7, 1) << "  " << verdict(s.time_pass, style) << '\n';
}

}  // namespace

void write_tides_text(std::ostream& out, const Comparison& c, const TextStyle& style) {
  if (!c.all_tides) return;
  std::size_t width = 7;
  for (const StationResult& station : c.stations) {
    width = std::max(width, std::min<std::size_t>(station.identifier.size(), 40));
  }
  out << "high and low waters (amplitude errors model - observed; times in hours)\n"
      << padded("station", width) << " kind" << right("obs", 7) << right("model", 7)
      << right("matched", 9) << right("unm obs", 9) << right("unm mod", 9) << right("bias", 10)
      << right("rmse", 10) << right("cf", 7) << right("t mean", 8) << right("t rmse", 8)
      << right("t cf", 7) << "  pass\n";
  for (const StationResult& station : c.stations) {
    if (!station.tides) continue;
    const std::string name = detail::printable(station.identifier);
    write_extrema_line(out, name, width, "high", station.tides->high_water, style);
    write_extrema_line(out, name, width, "low ", station.tides->low_water, style);
  }
  write_extrema_line(out, "all", width, "high", c.all_tides->high_water, style);
  write_extrema_line(out, "all", width, "low ", c.all_tides->low_water, style);
}

}  // namespace tolvane::compare
