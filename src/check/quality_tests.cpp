/*
 * Turns a JSON object of settings into a QualityConfig and finds the settings that apply to a
 * header's label. read_quality_file gathers the bytes and hands them to read_quality_json, which
 * lets read_settings change one variable's entry at a time on top of what the config already
 * holds, so a caller can start from default_quality_config and override parts of it. Failures come
 * back as false with a reason in `problem`. Entries and keys applied before the bad one stay
 * applied, so after false the config can be a mix of old and new.
 */
#include "quality_tests.h"

#include <fcntl.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "../files/platform.h"

namespace tolvane::check {
namespace {

using json = nlohmann::json;

QualitySettings with_range(double low, double high, double spike) {
  QualitySettings settings;
  settings.range = ValueRange{low, high};
  settings.spike = spike;
  return settings;
}

// The type test comes first because get<double>() throws on a value that is not a number.
bool finite_number(const json& value) {
  return value.is_number() && std::isfinite(value.get<double>());
}

// One variable's settings; what is not given stays as it was.
bool read_settings(const json& object, QualitySettings& settings, std::string& problem) {
  if (!object.is_object()) {
    problem = "each variable's settings must be an object";
    return false;
  }
  for (const auto& [key, value] : object.items()) {
    if (key == "range") {
      if (value.is_null()) {
        // The size test guards the two index reads after it. Equal bounds pass, so [5, 5] is a
        // range of one value.
        settings.range.reset();
      } else if (value.is_array() && value.size() == 2 && finite_number(value[0]) &&
                 finite_number(value[1]) && value[0].get<double>() <= value[1].get<double>()) {
        settings.range = ValueRange{value[0].get<double>(), value[1].get<double>()};
      } else {
        problem = "\"range\" must be [low, high] with low <= high, or null";
        return false;
      }
    } else if (key == "spike") {
      if (value.is_null()) {
        settings.spike.reset();
      } else if (finite_number(value) && value.get<double>() > 0) {
        settings.spike = value.get<double>();
      } else {
        problem = "\"spike\" must be a positive number, or null";
        return false;
      }
    } else if (key == "fill_values") {
      if (!value.is_array()) {
        problem = "\"fill_values\" must be an array of numbers";
        return false;
      }
      // A given list replaces the earlier one instead of adding to it, and [] leaves no fill
      // values.
      settings.fills.values.clear();
      for (const json& fill : value) {
        if (!finite_number(fill)) {
          problem = "\"fill_values\" must be an array of numbers";
          return false;
        }
        settings.fills.values.push_back(fill.get<double>());
      }
    } else if (key == "flat_line") {
      if (!value.is_object()) {
        problem = "\"flat_line\" must be an object with \"records\" and \"hours\"";
        return false;
      }
      for (const auto& [limit, amount] : value.items()) {
        // A whole number written as 12.0 is refused, since the parser stores it as floating point
        // and not as unsigned.
        if (limit == "records" && amount.is_number_unsigned() && amount.get<std::uint64_t>() >= 2) {
          settings.flat_line.records = amount.get<std::uint64_t>();
        } else if (limit == "hours" && finite_number(amount) && amount.get<double>() >= 0 &&
                   amount.get<double>() <= 1e6) {
          // 0.5 hours becomes 1800 seconds. The limit of 1e6 hours keeps the product at 3.6e9,
          // well within what llround can return.
          settings.flat_line.seconds = std::llround(amount.get<double>() * 3600);
        } else {
          problem =
              "\"flat_line\" takes \"records\" (a whole number of at least 2) and "
              "\"hours\" (a number from 0 to 1000000)";
          return false;
        }
      }
    } else {
      problem = "unknown setting \"" + key + "\" (known: range, spike, fill_values, flat_line)";
      return false;
    }
  }
  return true;
}

}  // namespace

QualityConfig default_quality_config() {
  QualityConfig config;
  config.by_variable["hs"] = with_range(0, 30, 3);
  config.by_variable["tp"] = with_range(0, 40, 10);
  config.by_variable["watlev"] = with_range(-15, 15, 1);
  return config;
}

std::string_view label_variable(std::string_view label) {
  const std::size_t first = label.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t end = label.find_first_of(" \t(", first);
  // For "  hs(m)" first is 2 and end is 4, which gives "hs". The result points into the label's
  // own characters, so it must not outlive them.
  return label.substr(first, end == std::string_view::npos ? end : end - first);
}

// An entry that is found applies whole: a range it leaves unset is not taken from `others`. The
// reference points into `config`.
const QualitySettings& quality_settings_for(const QualityConfig& config, std::string_view label) {
  const auto found = config.by_variable.find(std::string(label_variable(label)));
  return found != config.by_variable.end() ? found->second : config.others;
}

bool read_quality_json(std::string_view text, QualityConfig& config, std::string& problem) {
  // With exceptions turned off, a syntax error gives a discarded value, tested on the next line.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    problem = "not a JSON object of settings per variable";
    return false;
  }
  for (const auto& [variable, settings] : document.items()) {
    // A variable without an entry gets a new one with QualitySettings' own defaults, not a copy of
    // `others`.
    QualitySettings& target = variable == "*" ? config.others : config.by_variable[variable];
    if (!read_settings(settings, target, problem)) {
      problem = "\"" + variable + "\": " + problem;
      return false;
    }
  }
  return true;
}

bool read_quality_file(const std::string& path, QualityConfig& config, std::string& problem) {
  const CallResult opened = platform_open(path, O_RDONLY | O_CLOEXEC, 0);
  if (opened.value < 0) {
    problem = std::string("cannot open: ") + std::strerror(opened.error);
    return false;
  }
  const int fd = static_cast<int>(opened.value);
  std::string text;
  char block[4096];
  for (;;) {
    const CallResult got = platform_read(fd, block, sizeof block);
    if (got.value < 0) {
      platform_close(fd);
      problem = std::string("cannot read: ") + std::strerror(got.error);
      return false;
    }
    if (got.value == 0) break;
    // A read may return fewer bytes than asked for, so just the count it reports is appended.
    text.append(block, static_cast<std::size_t>(got.value));
  }
  platform_close(fd);  // read-only: nothing its close could lose
  return read_quality_json(text, config, problem);
}

}  // namespace tolvane::check
