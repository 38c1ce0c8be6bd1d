/*
 * Registers three model options with CLI11 and turns their raw texts into a checked ModelOptions.
 * CLI11 writes into the fields of `given` while the app parses, so `given` must outlive that parse
 * and apply_model_options belongs after it.
 */
#include "model_command_line.h"

#include <CLI/CLI.hpp>

namespace tolvane::import {

void add_model_options(CLI::App& app, GivenModelOptions& given) {
  app.add_option("--variable", given.variable,
                 "A NetCDF model's variable (default zeta, else waterlevel); 1/NAME for a "
                 "period from a frequency, e.g. tp=1/fp")
      ->type_name("NAME");
  app.add_option("--station-table", given.station_table,
                 "The stations of an ADCIRC station text model (fort.61), in its order: a CSV "
                 "of identifier,latitude,longitude")
      ->type_name("CSV");
  app.add_option("--base-date", given.base_date,
                 "The cold start of an ADCIRC station text model, from which its times count")
      ->type_name("'YYYY-MM-DD HH:MM:SS'");
}

std::string apply_model_options(const GivenModelOptions& given, ModelOptions& options) {
  if (!given.variable.empty()) {
    // "tp=1/fp" names the IMEDS variable too; only the file's matters here.
    const std::size_t equals = given.variable.find('=');
    // Cut at the first '=': "tp=1/fp" leaves "1/fp", while "zeta" has none and passes whole.
    const std::string name =
        equals == std::string::npos ? given.variable : given.variable.substr(equals + 1);
    if (!read_model_variable(name, options)) {
      return "--variable: expected NAME, 1/NAME or VARIABLE=NAME";
    }
  }
  options.station_table = given.station_table;
  if (!given.base_date.empty()) {
    imeds::Seconds cold_start = 0;
    if (!read_base_date(given.base_date, cold_start)) {
      return "--base-date: '" + given.base_date + "' is not a time YYYY-MM-DD HH:MM:SS";
    }
    // Set only from a date that was read; without --base-date the caller's cold_start stays as it
    // was.
    options.cold_start = cold_start;
  }
  return {};
}

}  // namespace tolvane::import
