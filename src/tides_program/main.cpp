// tolvane-tides: options into a configuration, the analyses, the reports
// and the exit status.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "imeds_output.h"
#include "import/model_command_line.h"
#include "program/report_file.h"
#include "program/messages.h"
#include "program/standard_output.h"
#include "report/terminal_text.h"
#include "reports.h"
#include "tides_run.h"

namespace {

using namespace tolvane;
using tides_program::FileTides;
using tides_program::TidesConfig;

constexpr const char* PROGRAM = "tolvane-tides";

// What the command line gives before it is checked.
struct GivenOptions {
  // Also the marker for the automatic choice: apply_options compares the text with it, so the
  // default and an explicit auto take the same path.
  std::string constituents = "auto";
  std::string start, end, from, to;
  // A double, so that a step such as 1.5 gets through the parser and is answered by the check in
  // apply_options; empty means the option was not given.
  std::optional<double> step;
  bool no_nodal = false, no_trend = false;
  std::string fill_values, fill_values_only;
  import::GivenModelOptions model;
};

// Splits at commas and keeps spaces. An empty text gives no names and a comma at the end adds
// none, but "M2,,S2" gives an empty name in the middle, which is then looked up like any other.
std::vector<std::string> split_names(const std::string& text) {
  std::vector<std::string> names;
  std::string name;
  std::istringstream in(text);
  while (std::getline(in, name, ',')) names.push_back(name);
  return names;
}

// Checks the options and copies them into config, returning the first problem, or an empty text if
// there is none. After a problem config may be half filled, so the caller must stop there.
std::string apply_options(const GivenOptions& given, TidesConfig& config) {
  if (std::string problem = import::apply_model_options(given.model, config.model);
      !problem.empty()) {
    return problem;
  }
  tides::AnalysisOptions& a = config.analysis;
  if (given.constituents == "auto") {
    a.choice = tides::CHOICE_AUTO;
  } else if (given.constituents == "nos37") {
    a.choice = tides::CHOICE_NOS37;
  } else {
    a.choice = tides::CHOICE_LIST;
    a.names = split_names(given.constituents);
    if (a.names.empty()) return "--constituents: give auto, nos37 or a list such as M2,S2,K1";
    for (const std::string& name : a.names) {
      // Names are checked here, before any file is read, so that a misspelt one is an error of
      // usage and not a failure in every station.
      const auto index = tides::find_constituent(name);
      if (!index || *index == 0) {
        return "--constituents: no constituent is called '" + report::terminal_text(name) +
               "'";
      }
    }
  }
  a.nodal = !given.no_nodal;
  a.trend = !given.no_trend;
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (config.latitude && !(std::fabs(*config.latitude) <= 90)) {
    return "--latitude: must be a number of degrees from -90 to 90";
  }
  // Each entry ties an option's text to its name for the message and to its place in config. An
  // option not given leaves that place empty, which means no limit on that side.
  for (const auto& [text, name, out] :
       {std::tuple{&given.start, "--start", &config.start},
        std::tuple{&given.end, "--end", &config.end}}) {
    if (text->empty()) continue;
    std::int64_t time = 0;
    if (!tides_program::read_time_text(*text, time)) {
      return std::string(name) + ": '" + report::terminal_text(*text) +
             "' is not a time YYYY-MM-DDTHH:MM:SS";
    }
    *out = time;
  }
  if (config.start && config.end && *config.start > *config.end) return "--start: after --end";
  if (!config.predict.empty()) {
    if (given.from.empty() || given.to.empty() || !given.step) {
      return "--predict: give --from, --to and --step";
    }
    if (!tides_program::read_time_text(given.from, config.predict_from)) {
      return "--from: '" + report::terminal_text(given.from) +
             "' is not a time YYYY-MM-DDTHH:MM:SS";
    }
    if (!tides_program::read_time_text(given.to, config.predict_to)) {
      return "--to: '" + report::terminal_text(given.to) +
             "' is not a time YYYY-MM-DDTHH:MM:SS";
    }
    if (config.predict_from > config.predict_to) return "--from: after --to";
    // The negated test refuses NaN, the floor test refuses fractions, and the upper bound keeps
    // the cast to 64 bits below in range. A step of at least 1 also protects the division that
    // follows.
    if (!(*given.step >= 1) || *given.step != std::floor(*given.step) || *given.step > 4e11) {
      return "--step: must be a whole number of seconds, 1 or more";
    }
    config.predict_step = static_cast<std::int64_t>(*given.step);
    // The number of times is this quotient plus 1, so the largest quotient let through, 99999999,
    // means exactly 100 million times. write_predicted_tide holds them all in one list, which at 8
    // bytes each is 800 MB before any tide is computed.
    if ((config.predict_to - config.predict_from) / config.predict_step >= 100000000) {
      return "--step: more than 100 million times from --from to --to";
    }
  } else if (!given.from.empty() || !given.to.empty() || given.step) {
    // Refused and not ignored, since whoever gives these options expects a file that would not be
    // written.
    return "--from, --to and --step go with --predict";
  }
  std::string problem;
  if (!imeds::fill_values_from_options(given.fill_values, given.fill_values_only, config.fills,
                                       problem)) {
    return problem;
  }
  // A residual is a record's value minus the tide, and read_constants fills in neither times nor
  // values.
  if (!config.constants.empty() && !config.residual.empty()) {
    return "--residual: needs the records of an analysis, not --constants";
  }
  // With the next check this leaves exactly one source, files to analyse or constants to read;
  // main picks its branch by config.constants alone.
  if (config.constants.empty() && config.files.empty()) return "give FILE... or --constants FILE";
  if (!config.constants.empty() && !config.files.empty()) {
    return "--constants: predicts from the constants alone; give no FILE";
  }
  return {};
}

// Returns the exit status, so that main can report and leave in one statement.
int fail_usage(const std::string& message) {
  std::cerr << "tolvane-tides: " << message << "\nTry 'tolvane-tides --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  program::ignore_closed_pipes();
  CLI::App app{
      "Harmonic analysis of the water levels of every station of IMEDS files: each "
      "constituent's amplitude, Greenwich phase, confidence intervals and signal-to-noise ratio, "
      "the mean and trend; the predicted tide and the non-tidal residual.\n"
      "Exit status: 0 analysed (a station without constants has a note), 2 a file that cannot be "
      "read or is not IMEDS, a report that cannot be written, or wrong options.",
      "tolvane-tides"};
  app.set_version_flag("--version", std::string("tolvane-tides ") + TOLVANE_VERSION,
                       "Print the version and exit");
  TidesConfig config;
  GivenOptions given;
  bool json = false;
  std::string csv;
  // CLI11 keeps references to the variables bound from here on and fills them during parse, so
  // config, given, json and csv hold just their defaults until then.
  app.add_option("FILE", config.files, "IMEDS files of water levels");
  app.add_option("--constituents", given.constituents,
                 "auto (by the record's length, the default), nos37, or a list such as "
                 "M2,S2,N2,K1,O1")
      ->type_name("LIST");
  app.add_option("--latitude", config.latitude,
                 "The latitude of the nodal corrections instead of each station's")
      ->type_name("DEG");
  app.add_flag("--no-nodal", given.no_nodal, "No nodal or satellite corrections");
  app.add_flag("--no-trend", given.no_trend, "Fit a mean but no linear trend");
  app.add_option("--start", given.start, "Leave out records before this time (UTC)")
      ->type_name("YYYY-MM-DDTHH:MM:SS");
  app.add_option("--end", given.end, "Leave out records after this time (UTC)")
      ->type_name("YYYY-MM-DDTHH:MM:SS");
  app.add_option("--fill-values", given.fill_values,
                 "Also leave out these values (comma-separated) besides the usual fill values")
      ->type_name("LIST");
  app.add_option("--fill-values-only", given.fill_values_only,
                 "Leave out these values only, instead of the usual fill values")
      ->type_name("LIST");
  import::add_model_options(app, given.model);
  app.add_flag("--json", json, "Write one JSON document on standard output instead of the text");
  app.add_option("--csv", csv, "Also write one row per station and constituent to FILE")
      ->type_name("FILE");
  app.add_option("--predict", config.predict,
                 "Write the predicted tide of every station to FILE (IMEDS), with --from, --to "
                 "and --step")
      ->type_name("FILE");
  app.add_option("--from", given.from, "The first time of --predict (UTC)")
      ->type_name("YYYY-MM-DDTHH:MM:SS");
  app.add_option("--to", given.to, "The last time of --predict (UTC) at most")
      ->type_name("YYYY-MM-DDTHH:MM:SS");
  app.add_option("--step", given.step, "The step of --predict")->type_name("SECONDS");
  app.add_option("--residual", config.residual,
                 "Write each record's value minus the tide to FILE (IMEDS)")
      ->type_name("FILE");
  app.add_option("--constants", config.constants,
                 "Read harmonic constants from FILE (this program's JSON, or a CSV of station, "
                 "name, amplitude, phase) instead of analysing")
      ->type_name("FILE");
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // --help and --version also end the parse by an exception. CLI::Success derives from
    // CLI::ParseError, so it has to be caught first, or a request for help would end as a usage
    // error.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Gives 2 for every wrong option, in place of the library's own exit codes, as the help text
    // promises.
    return fail_usage(e.what());
  }
  if (const std::string problem = apply_options(given, config); !problem.empty()) {
    return fail_usage(problem);
  }

  int status = 0;
  std::vector<FileTides> files;
  if (!config.constants.empty()) {
    std::string problem;
    if (!tides_program::read_constants(config.constants, files, problem)) {
      program::say(PROGRAM, config.constants + ": " + problem);
      return 2;
    }
    for (FileTides& file : files) {
      for (tides_program::StationTides& station : file.stations) {
        // The constants carry no nodal choice, so the command line's applies, and --latitude
        // replaces the latitude read for each station. Both must be in place before
        // check_constants, which plans with them and may turn the station into one with a note.
        station.analysis.nodal = config.analysis.nodal;
        if (config.latitude) station.analysis.latitude = *config.latitude;
        tides_program::check_constants(station.analysis);
      }
    }
  } else {
    files = tides_program::analyse_files(config);
  }
  for (const FileTides& file : files) {
    // A file that failed sets the status but does not stop the rest: the other files still appear
    // in every report.
    if (!file.error.empty()) {
      program::say(PROGRAM, file.path + ": " + file.error);
      status = 2;
      continue;
    }
    for (const tides_program::StationTides& station : file.stations) {
      // A station without constants gets its note and leaves the status alone, so a run in which
      // no station could be analysed can still end with 0.
      if (station.analysis.status == tides::ANALYSIS_DONE) continue;
      program::say(PROGRAM, file.path + ": station " + station.identifier + ": " +
                                station.analysis.note);
    }
  }

  // The files first: they are written whatever becomes of standard output.
  const auto write_or_fail = [&](const std::string& path, const char* what,
                                 const std::function<void(std::ostream&)>& write) {
    // An empty path means that the option was not given, and write is then not called.
    if (path.empty()) return;
    if (!program::write_named_report("tolvane-tides", path, std::string("the ") + what, write)) {
      // Remembers the failure and goes on, so one file that cannot be written does not cost the
      // user the others.
      status = 2;
    }
  };
  write_or_fail(csv, "table",
                [&](std::ostream& out) { tides_program::write_csv_report(out, files); });
  // apply_options sets the times and the step just when --predict is given. Without it the path is
  // empty and this function does not run, so the loop over the times is not entered with an unset
  // step.
  write_or_fail(config.predict, "predicted tide", [&](std::ostream& out) {
    tides_program::write_predicted_tide(out, files, config.predict_from, config.predict_to,
                                        config.predict_step, tides_program::run_threads(config));
  });
  // Reached with a path only after an analysis, as apply_options refuses --residual together with
  // --constants.
  write_or_fail(config.residual, "residual",
                [&](std::ostream& out) {
                  tides_program::write_residual(out, files, tides_program::run_threads(config));
                });
  // Comes last and takes the status gathered so far; what it returns is the program's exit status.
  return program::write_standard_output(PROGRAM, status, [&](std::ostream& out) {
    if (json) {
      tides_program::write_json_report(out, files);
    } else {
      tides_program::write_text_report(out, files);
    }
  });
}
