/*
 * Decides which numbers count as fill values and builds that set from the defaults or from a
 * user's lists. The two option texts pass through read_fill_list, and its numbers then either join
 * the defaults or replace them. A set holds exact values and a magnitude limit, and is_fill_value
 * consults both.
 */
#include "fill_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tolvane::imeds {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool is_fill_value(const FillValues& fills, double value) {
  // This comes first because an infinity would otherwise pass the magnitude test, even with the
  // limit at infinity.
  if (!std::isfinite(value)) return false;
  if (std::fabs(value) >= fills.magnitude) return true;
  return std::find(fills.values.begin(), fills.values.end(), value) != fills.values.end();
}

void add_fill_values(FillValues& fills, const std::vector<double>& more) {
  for (const double value : more) {
    if (std::find(fills.values.begin(), fills.values.end(), value) == fills.values.end()) {
      fills.values.push_back(value);
    }
  }
}

FillValues only_fill_values(const std::vector<double>& values) {
  FillValues fills;
  // A new FillValues starts with the defaults, so they are cleared before the given values go in.
  fills.values.clear();
  add_fill_values(fills, values);
  fills.magnitude = std::numeric_limits<double>::infinity();
  return fills;
}

// An empty item is refused, so "1,,2", "1," and an empty text all fail. On failure `out` keeps the
// numbers read before the bad item.
bool read_fill_list(std::string_view text, std::vector<double>& out, std::string& problem) {
  out.clear();
  for (;;) {
    const std::size_t comma = text.find(',');
    std::string_view item = trim(text.substr(0, comma));
    // from_chars takes no leading '+'.
    std::string_view digits = item;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // With its '+' removed, "+-5" would read as -5, hence the look at both signs. The end test
    // refuses "5x", and the finite test refuses "inf" and "nan", which from_chars accepts.
    if (digits.empty() || (digits.front() == '-' && item.front() == '+') ||
        error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
      problem = "'" + std::string(item) + "' is not a number";
      return false;
    }
    out.push_back(value);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

bool fill_values_from_options(const std::string& added, const std::string& only,
                              FillValues& out, std::string& problem) {
  // Set before any check, so a failure leaves the defaults in `out`. An empty option text counts
  // as not given.
  out = FillValues{};
  if (!added.empty() && !only.empty()) {
    problem = "--fill-values and --fill-values-only cannot be given together";
    return false;
  }
  std::vector<double> values;
  if (!only.empty()) {
    if (!read_fill_list(only, values, problem)) {
      problem = "--fill-values-only: " + problem;
      return false;
    }
    out = only_fill_values(values);
  } else if (!added.empty()) {
    if (!read_fill_list(added, values, problem)) {
      problem = "--fill-values: " + problem;
      return false;
    }
    add_fill_values(out, values);
  }
  return true;
}

}  // namespace tolvane::imeds
