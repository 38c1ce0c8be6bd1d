// The quality tests for values, after the gross range, spike and flat line
// tests of the IOOS QARTOD manual, plus fill values: their settings per
// variable, with defaults by the variable a file's header names.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../imeds/civil_time.h"
#include "../imeds/fill_values.h"

namespace tolvane::check {

struct ValueRange {
  double low = 0;
  double high = 0;
};

struct FlatLineLimit {
  std::uint64_t records = 12;     // at least this many equal values in a row
  imeds::Seconds seconds = 7200;  // spanning at least this long
};

struct QualitySettings {
  // Values that stand for "missing" or "dry" rather than a measurement.
  imeds::FillValues fills;
  std::optional<ValueRange> range;
  std::optional<double> spike;  // largest distance from the neighbours' mean
  FlatLineLimit flat_line;
};

// Settings per variable ("hs", "tp", "watlev" or any other first word of a
// header's label), and for the variables not named.
struct QualityConfig {
  std::map<std::string, QualitySettings> by_variable;
  QualitySettings others;
};

// The defaults: hs 0 to 30 m with spikes over 3 m, tp 0 to 40 s with spikes
// over 10 s, watlev -15 to 15 m with spikes over 1 m; fill values and the
// flat line for every variable.
QualityConfig default_quality_config();

// The variable of a header's label: its first word, "watlev" of "watlev (m)".
std::string_view label_variable(std::string_view label);

const QualitySettings& quality_settings_for(const QualityConfig& config, std::string_view label);

// Reads settings in JSON onto `config`:
//   {"watlev": {"range": [-5, 5], "spike": 0.5, "fill_values": [-99999],
//               "flat_line": {"records": 12, "hours": 2}}, "*": {...}}
// "*" sets the variables not named. False, with the reason, on bad input.
bool read_quality_json(std::string_view text, QualityConfig& config, std::string& problem);

// The same from the file at `path`, read through the platform seam; the
// reason names what failed ("cannot open: No such file or directory",
// "cannot read: Is a directory") or what is wrong in the settings.
bool read_quality_file(const std::string& path, QualityConfig& config, std::string& problem);

}  // namespace tolvane::check
