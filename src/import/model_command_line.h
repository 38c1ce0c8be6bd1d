// The command-line options of a model file's reading, as every program that
// reads model files (tolvane-compare, tolvane-tides) offers them: --variable,
// --station-table and --base-date, with the same texts and the same checks.
#pragma once

#include <string>

#include "model_source.h"

namespace CLI {
class App;
}  // namespace CLI

namespace tolvane::import {

// What the command line gives before it is checked.
struct GivenModelOptions {
  std::string variable;
  std::string station_table;
  std::string base_date;
};

// The three options, into `given`.
void add_model_options(CLI::App& app, GivenModelOptions& given);

// The options checked into `options`; the problem (for a usage error)
// otherwise, empty when they are good.
std::string apply_model_options(const GivenModelOptions& given, ModelOptions& options);

}  // namespace tolvane::import
