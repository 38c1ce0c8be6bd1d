/*
 * Turns the argument list into a CompareCommand with the CLI11 parser. Flags, file names and
 * output paths are bound straight to the configuration, while values that need a check or a change
 * of unit land in GivenOptions first. apply_options then checks them one after another and writes
 * the CompareOptions, with hours turned into seconds and dates into times since 1970. A problem at
 * any step sets the command's ending and returns at once, so the configuration is complete only
 * when no ending is set.
 */
#include "cli.h"

#include <cmath>
#include <cstdlib>
#include <tuple>

#include "file_headers.h"
#include "imeds/fill_values.h"
#include "import/model_command_line.h"

namespace tolvane::compare {
namespace {

// What the command line gives before it is checked.
struct GivenOptions {
  // An optional stays empty when the option is not given, so the comparison can tell "not given"
  // from any number.
  std::optional<double> match_within;
  std::optional<double> max_gap;
  // Empty stands for not given; apply_options then leaves the limit on that side unset.
  std::string start;
  std::string end;
  // In hours here, in seconds in CompareOptions. It is applied even when not given, so this
  // default overrides the one in compare.h; the two and the help text have to agree.
  double peak_window = 12;
  std::optional<double> tolerance;
  double max_duration = 24;
  std::optional<double> extrema_separation;
  // Optional rather than a plain string, so that an empty text given on purpose is still read, and
  // refused for having no comma.
  std::optional<std::string> tide_thresholds;
  std::string fill_values;
  std::string fill_values_only;
  std::string datum_offsets;
  import::GivenModelOptions model;
};

// "A,G,V": three positive numbers.
bool read_thresholds(const std::string& text, TideOptions& tides) {
  // The numbers are gathered here first, so that a text refused halfway leaves the thresholds in
  // tides as they were.
  double values[3];
  std::size_t at = 0;
  for (int k = 0; k < 3; ++k) {
    // The first two parts end at a comma and the third takes all the rest. For "0.05,10,0.05" the
    // parts start at 0, 5 and 8; with a fourth number the third part would be "0.05,1", where
    // strtod stops at the comma and the text is refused.
    const std::size_t end = k < 2 ? text.find(',', at) : text.size();
    if (end == std::string::npos) return false;
    const std::string part = text.substr(at, end - at);
    char* stop = nullptr;
    values[k] = std::strtod(part.c_str(), &stop);
    // strtod also reads "nan" and "inf". The negated comparison refuses NaN, which compares false
    // with everything, and isfinite refuses infinity.
    if (part.empty() || *stop != '\0' || !(values[k] > 0) || !std::isfinite(values[k])) {
      return false;
    }
    at = end + 1;
  }
  tides.amplitude_threshold = values[0];
  tides.phase_threshold = values[1];
  tides.vector_threshold = values[2];
  return true;
}

// Rounds to the nearest second: 1.5 hours give 5400. The callers check the range first, since
// llround has no defined result for a number that does not fit.
Seconds hours_to_seconds(double hours) { return static_cast<Seconds>(std::llround(hours * 3600)); }

// Longer than any span of years 1 to 9999, so that sums of times stay exact.
constexpr double LONGEST_SECONDS = 4e11;

// Returns an empty string when all is well, otherwise the message for the first problem found.
// Options before that one have been written by then, so the caller must not go on with them.
std::string apply_options(const GivenOptions& given, CompareOptions& options) {
  if (std::string problem = import::apply_model_options(given.model, options.model);
      !problem.empty()) {
    return problem;
  }
  if (given.match_within) {
    if (!(*given.match_within > 0) || !std::isfinite(*given.match_within)) {
      return "--match-within: must be a positive number of kilometres";
    }
    options.match_within_km = *given.match_within;
  }
  if (given.max_gap) {
    const double gap = *given.max_gap;
    // NaN fails the first test, infinity the second and a fraction such as 600.5 the third, so the
    // cast below is exact.
    if (!(gap >= 0) || gap > LONGEST_SECONDS || gap != std::floor(gap)) {
      return "--max-gap: must be a whole number of seconds, 0 or more";
    }
    options.max_gap = static_cast<Seconds>(gap);
  }
  // The tuples hold pointers, so one loop body reads and writes both limits, and the name serves
  // the message.
  for (const auto& [text, name, out] : {std::tuple{&given.start, "--start", &options.start},
                                        std::tuple{&given.end, "--end", &options.end}}) {
    if (text->empty()) continue;
    // A date alone is its first second.
    const std::string full = text->size() == 10 ? *text + "T00:00:00" : *text;
    Seconds time = 0;
    // A date of 10 characters has been completed to 19 by now. For --end this means that
    // 2020-01-31 keeps observations up to midnight at the start of that day, not those later in
    // it.
    if (!read_time_text(full, time)) {
      return std::string(name) + ": '" + *text +
             "' is not a time YYYY-MM-DDTHH:MM:SS or a date YYYY-MM-DD";
    }
    *out = time;
  }
  // Equal limits are accepted: both ends belong to the window, which is then a single instant.
  if (options.start && options.end && *options.start > *options.end) {
    return "--start: after --end";
  }
  // The limit is tested on the product in seconds, before the conversion, so hours_to_seconds gets
  // only numbers that fit.
  if (!(given.peak_window >= 0) || given.peak_window * 3600 > LONGEST_SECONDS) {
    return "--peak-window: must be a number of hours, 0 or more";
  }
  options.peak_window = hours_to_seconds(given.peak_window);
  if (given.tolerance) {
    if (!(*given.tolerance > 0) || !std::isfinite(*given.tolerance)) {
      return "--tolerance: must be a positive number";
    }
    options.tolerance = *given.tolerance;
  }
  if (!(given.max_duration >= 0) || given.max_duration * 3600 > LONGEST_SECONDS) {
    return "--max-duration: must be a number of hours, 0 or more";
  }
  options.max_duration = hours_to_seconds(given.max_duration);
  std::string problem;
  if (!imeds::fill_values_from_options(given.fill_values, given.fill_values_only, options.fills,
                                       problem)) {
    return problem;
  }
  if (!given.datum_offsets.empty()) {
    // Read into a local first: options.datum_offsets is set only once the whole file has been read
    // without a problem.
    DatumOffsets offsets;
    if (!read_datum_offsets(given.datum_offsets, offsets, problem)) {
      return "--datum-offsets " + given.datum_offsets + ": " + problem;
    }
    options.datum_offsets = std::move(offsets);
  }
  if (given.extrema_separation) {
    const double hours = *given.extrema_separation;
    if (!(hours > 0) || hours * 3600 > LONGEST_SECONDS) {
      return "--extrema-separation: must be a positive number of hours";
    }
    // Kept in hours, unlike the peak window and the longest duration.
    options.tides.extrema_separation_hours = hours;
  }
  if (given.tide_thresholds && !read_thresholds(*given.tide_thresholds, options.tides)) {
    return "--tide-thresholds: must be three positive numbers A,G,V";
  }
  return {};
}

}  // namespace

// The variables bound below must outlive the parse, which fills them through references; config
// refers into the command that is returned.
CompareCommand read_command_line(const std::vector<std::string>& args) {
  CLI::App app{
      "Compares a model's series with the observed ones, station by station: error "
      "statistics, skill criteria, peaks and monthly rows.\n"
      "Exit status: 0 compared, 1 a station fails the criteria (with --require-pass), "
      "2 a file that cannot be read or is not IMEDS, no station paired, or wrong options."};
  program::set_up_command_line(app, PROGRAM, TOLVANE_VERSION);
  CompareCommand command;
  CompareConfig& config = command.config;
  GivenOptions given;
  app.add_option("OBSERVED MODEL", config.files,
                 "Pairs of files: the observed series (IMEDS) and the model's (IMEDS or a "
                 "station time-series NetCDF file or ADCIRC station text)")
      ->required();
  app.add_flag("--json", config.json,
               "Write one JSON document on standard output instead of the text");
  app.add_option("--csv", config.csv, "Also write one row per station and per comparison to FILE")
      ->type_name("FILE");
  app.add_option("--html", config.html,
                 "Also write a self-contained page with the table, a map, a Taylor diagram and "
                 "four charts per station to PAGE")
      ->type_name("PAGE");
  app.add_option("--match-within", given.match_within,
                 "Pair stations left unpaired by identifier with the nearest one within KM")
      ->type_name("KM");
  // When not given, the limit depends on the model station's own step and is worked out for each
  // station in turn during the comparison.
  app.add_option("--max-gap", given.max_gap,
                 "Interpolate between model records at most this far apart (default: twice the "
                 "model station's usual step)")
      ->type_name("SECONDS");
  app.add_option("--start", given.start,
                 "Leave out observations before this time (UTC); a date alone is its 00:00:00")
      ->type_name("YYYY-MM-DD[THH:MM:SS]");
  app.add_option("--end", given.end,
                 "Leave out observations after this time (UTC); a date alone is its 00:00:00")
      ->type_name("YYYY-MM-DD[THH:MM:SS]");
  app.add_option("--peak-window", given.peak_window,
                 "Look for the model's peak this far either side of the observed one (default 12)")
      ->type_name("HOURS");
  app.add_option("--tolerance", given.tolerance,
                 "X of the skill criteria, in the files' unit: central frequency within X, "
                 "outliers beyond 2X")
      ->type_name("X");
  app.add_option("--max-duration", given.max_duration,
                 "The longest run of outliers that passes (default 24)")
      ->type_name("HOURS");
  app.add_flag("--tides", config.options.tides.enabled,
               "Also compare the tides: harmonic constants of both series, the non-tidal "
               "residuals, the worst-case outliers, high and low waters");
  app.add_option("--tide-thresholds", given.tide_thresholds,
                 "With --tides, flag a constituent's amplitude, phase (degrees) and vector "
                 "differences beyond these (default 0.05,10,0.05)")
      ->type_name("A,G,V");
  app.add_option("--extrema-separation", given.extrema_separation,
                 "With --tides, high (low) waters at least this far apart (default 4)")
      ->type_name("HOURS");
  app.add_option("--fill-values", given.fill_values,
                 "More values that stand for missing data in either file, comma-separated, "
                 "besides the defaults: -99999,-9999,-999,9999,99999 and magnitudes of 1e30 "
                 "and over")
      ->type_name("V,V,...");
  app.add_option("--fill-values-only", given.fill_values_only,
                 "The only values that stand for missing data, instead of the defaults")
      ->type_name("V,V,...");
  app.add_option("--datum-offsets", given.datum_offsets,
                 "Lines 'identifier,offset' ('*' for every other station): the offset is added "
                 "to the model's values, so that files on different datums can be compared")
      ->type_name("FILE");
  app.add_flag("--allow-datum-mismatch", config.options.allow_datum_mismatch,
               "Compare files on different datums as they are (the reports say so)");
  import::add_model_options(app, given.model);
  app.add_flag("--require-pass", config.require_pass,
               "Exit with status 1 when a station fails the criteria or no tolerance is given");
  // Nothing bound above holds a given value before this call. Help, version and usage errors all
  // come back as an ending.
  command.ending = program::parse_command_line(app, PROGRAM, args);
  if (command.ending) return command;
  // The parser only ensures that there are files. With three of them the remainder is 1 and the
  // third is named as the one without a partner.
  if (config.files.size() % 2 != 0) {
    command.ending = program::usage_error(
        PROGRAM, "files come in pairs, OBSERVED MODEL; " + config.files.back() + " has no partner");
    return command;
  }
  if (const std::string problem = apply_options(given, config.options); !problem.empty()) {
    command.ending = program::usage_error(PROGRAM, problem);
    return command;
  }
  // The thinned pairs serve only the page, so without --html no memory is spent on them.
  config.options.keep_chart = !config.html.empty();
  return command;
}

}  // namespace tolvane::compare
