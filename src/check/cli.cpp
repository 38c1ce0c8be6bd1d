/*
 * Turns the argument list into a CheckCommand: either a complete configuration or an ending that
 * the caller must obey before using it. Options that need more than storing are first kept as raw
 * text, then applied once the whole line has been parsed, so their order on the command line does
 * not matter. Quality settings are layered: the defaults, then the --qc file, then the single
 * options, which go to every variable alike. Each helper reports a problem as a non-empty string,
 * which becomes a usage error.
 */
#include "cli.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "imeds/fill_values.h"
#include "imeds/layout.h"

namespace tolvane::check {
namespace {

// Takes the text only when the number reaches its end: "30" is read, while "30m", "2:3" and an
// empty text are refused. The eof test is what catches trailing characters.
bool read_number(const std::string& text, double& value) {
  std::istringstream in(text);
  in >> value;
  return !in.fail() && in.eof() && std::isfinite(value);
}

// Settings from the command line, for every variable, over those of --qc.
struct QualityOverrides {
  // Added to the fill values already set, where the next field replaces them; an empty text means
  // the option was not given.
  std::string fill_values;
  std::string fill_values_only;
  std::string range;
  double spike = 0;
  // Needed because 0 is also the starting value of spike: without it "--spike 0" would pass for no
  // option instead of being refused.
  bool spike_given = false;
  std::string qc_file;
};

// Returns an empty string on success. On a problem config may already be partly changed, so the
// caller must not go on to use it.
std::string apply_quality(const QualityOverrides& given, QualityConfig& config) {
  if (!given.qc_file.empty()) {
    std::string problem;
    if (!read_quality_file(given.qc_file, config, problem)) {
      return "--qc " + given.qc_file + ": " + problem;
    }
  }
  // Gathered after the --qc file is read, so that the pointers reach the entries as they stand
  // then. Nothing below may add to or remove from by_variable while they are in use.
  std::vector<QualitySettings*> all = {&config.others};
  for (auto& [variable, settings] : config.by_variable) all.push_back(&settings);
  if (!given.fill_values.empty() && !given.fill_values_only.empty()) {
    return "--fill-values and --fill-values-only cannot be given together";
  }
  std::vector<double> fills;
  std::string problem;
  if (!given.fill_values.empty()) {
    if (!imeds::read_fill_list(given.fill_values, fills, problem)) {
      return "--fill-values: " + problem;
    }
    for (QualitySettings* settings : all) imeds::add_fill_values(settings->fills, fills);
  }
  if (!given.fill_values_only.empty()) {
    if (!imeds::read_fill_list(given.fill_values_only, fills, problem)) {
      return "--fill-values-only: " + problem;
    }
    for (QualitySettings* settings : all) settings->fills = imeds::only_fill_values(fills);
  }
  // "0:30" splits at the first colon into 0 and 30. "1:2:3" leaves "2:3" as the upper bound, which
  // read_number refuses. Equal bounds are accepted.
  if (!given.range.empty()) {
    const std::size_t colon = given.range.find(':');
    double low = 0;
    double high = 0;
    if (colon == std::string::npos || !read_number(given.range.substr(0, colon), low) ||
        !read_number(given.range.substr(colon + 1), high) || low > high) {
      return "--range: '" + given.range + "' is not MIN:MAX with MIN <= MAX";
    }
    for (QualitySettings* settings : all) settings->range = ValueRange{low, high};
  }
  if (given.spike_given) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negatives.
    if (!(given.spike > 0) || !std::isfinite(given.spike)) return "--spike: must be positive";
    for (QualitySettings* settings : all) settings->spike = given.spike;
  }
  return {};
}

// "fill-value,gap": kinds of finding.
std::string read_kinds(const std::string& text, std::vector<FindingKind>& kinds) {
  // For "fill-value,gap", 14 characters long, the first comma is at 10 and the next search starts
  // at 11; no comma follows, so the name ends at 14 and from becomes 15, which ends the loop.
  // Because the test is <=, a trailing comma yields one more, empty name to look up.
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string name = text.substr(from, comma - from);
    from = comma + 1;
    FindingKind kind{};
    if (!finding_kind_named(name, kind)) {
      return "--ignore: '" + name + "' is not a kind of finding (see tolvane-check(1))";
    }
    kinds.push_back(kind);
  }
  return {};
}

}  // namespace

CheckCommand read_command_line(const std::vector<std::string>& args) {
  CLI::App app{
      "Reads IMEDS generic files and reports, per station, what programs reading them "
      "would misread and which values fail the quality tests, with a summary of each "
      "station's series.\n"
      "Exit status: 0 no findings, 1 findings, 2 a file that cannot be read or is not IMEDS."};
  program::set_up_command_line(app, PROGRAM, TOLVANE_VERSION);
  CheckCommand command;
  CheckConfig& config = command.config;
  // The parser writes into this object and into `ignored` by reference, so both must live until
  // parsing is done.
  QualityOverrides quality;
  app.add_option("FILE", config.files,
                 "IMEDS files to check (default: the three output files of tolvane in the "
                 "current directory)");
  app.add_flag("--json", config.json,
               "Write one JSON document on standard output instead of the text");
  app.add_option("--html", config.html,
                 "Also write a self-contained page with tables, findings and one chart per "
                 "station to FILE")
      ->type_name("FILE");
  app.add_option("--stations", config.stations,
                 "The station list of the conversion: report stations and records missing "
                 "from the files")
      ->type_name("LIST");
  app.add_option("--fill-values", quality.fill_values,
                 "More values that stand for missing data, comma-separated, besides the "
                 "defaults: -99999,-9999,-999,9999,99999 and magnitudes of 1e30 and over")
      ->type_name("V,V,...");
  app.add_option("--fill-values-only", quality.fill_values_only,
                 "The only values that stand for missing data, comma-separated, instead of "
                 "the defaults")
      ->type_name("V,V,...");
  app.add_option("--range", quality.range,
                 "Values outside MIN to MAX are out of range, in every file (default by "
                 "variable: hs 0:30, tp 0:40, watlev -15:15)")
      ->type_name("MIN:MAX");
  app.add_option("--spike", quality.spike,
                 "A value farther than this from its neighbours' mean is a spike, in every file "
                 "(default by variable: hs 3, tp 10, watlev 1)")
      ->type_name("AMOUNT")
      ->each([&](const std::string&) { quality.spike_given = true; });
  std::string ignored;
  app.add_option("--ignore", ignored,
                 "Leave these kinds of finding out of the text and the page, comma-separated "
                 "(the JSON counts them under ignored_counts; they make no status 1)")
      ->type_name("KIND,...");
  app.add_option("--qc", quality.qc_file,
                 "Quality test settings per variable, in JSON (see tolvane-check(1))")
      ->type_name("FILE");
  command.ending = program::parse_command_line(app, PROGRAM, args);
  // Nothing is validated or filled in once an ending is set.
  if (command.ending) return command;
  if (const std::string problem = apply_quality(quality, config.options.quality);
      !problem.empty()) {
    command.ending = program::usage_error(PROGRAM, problem);
    return command;
  }
  if (!ignored.empty()) {
    if (const std::string problem = read_kinds(ignored, config.ignored); !problem.empty()) {
      command.ending = program::usage_error(PROGRAM, problem);
      return command;
    }
  }
  // Filled in here and not as a default of the option, from the same table of variables that gives
  // the file names.
  if (config.files.empty()) {
    for (const imeds::ConvertedVariable& variable : imeds::CONVERTED_VARIABLES) {
      config.files.emplace_back(variable.file_name);
    }
  }
  // Charts appear only on the page, so without --html the series need not be reduced.
  config.options.keep_chart = !config.html.empty();
  return command;
}

}  // namespace tolvane::check
