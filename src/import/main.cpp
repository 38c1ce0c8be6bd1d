// tolvane-import: options into an import, the files read, the summary and
// the exit status.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "import.h"
#include "model_source.h"
#include "options.h"
#include "program/program.h"

namespace {

using namespace tolvane;

constexpr const char* PROGRAM = "tolvane-import";

// Returns the exit status, so a caller can report and leave in one statement. It is for mistakes
// on the command line itself; a problem inside a table file is reported without the hint about
// --help.
int fail_usage(const std::string& message) {
  program::say(PROGRAM, message);
  program::write_all(2, "Try 'tolvane-import --help'.\n");
  return 2;
}

// Options are parsed and checked in full before the first download is opened, so a wrong option
// costs no reading. Then the files are imported in order, the outputs published and the summary
// written. Every failure found here ends with status 2.
int import_main(int argc, char** argv) {
  CLI::App app{
      "Reads observation downloads (CO-OPS CSV, JSON and web CSV, NDBC standard "
      "meteorological data, ERDDAP tabledap CSV) and writes one IMEDS file per variable, "
      "VARIABLE_SITE_DATUM.IMEDS, in the converter's layout.\n"
      "Exit status: 0 imported, 2 a file that cannot be read, a bad line, a station without "
      "a position, water levels without a datum, or wrong options.",
      "tolvane-import"};
  app.set_version_flag("--version", std::string("tolvane-import ") + TOLVANE_VERSION,
                       "Print the version and exit");
  import::ImportRun run;
  import::ImportOptions& options = run.options;
  std::vector<std::string> files, stations, variables;
  std::string format, station_table, datum_offsets, time_zone, base_date;
  bool json = false;
  // Optional, so that a fill value of 0 can be told from no fill value at all.
  std::optional<double> missing_as;
  app.add_option("FILE", files, "Downloads to import, in the order their stations are written")
      ->required();
  app.add_option("--format", format,
                 "The files' source, where their content does not tell it: ndbc, coops-csv, "
                 "coops-json, coops-web, erddap, netcdf, fort61")
      ->type_name("NAME");
  app.add_option("--out", options.out_dir, "Write the IMEDS files into DIR (default .)")
      ->type_name("DIR");
  app.add_flag("--force", options.force, "Replace files that exist already");
  app.add_option("--site", options.site,
                 "The site word of the files (default the source's: NOAA, NDBC, ERDDAP)")
      ->type_name("NAME");
  app.add_option("--datum", options.datum, "The datum of water levels whose file names none")
      ->type_name("NAME");
  app.add_option("--to-datum", options.to_datum,
                 "Shift each station's water levels to this datum by --datum-offsets")
      ->type_name("NAME");
  app.add_option("--datum-offsets", datum_offsets,
                 "A CSV of identifier,offset ('*' for every other station): the offset added to "
                 "each station's levels")
      ->type_name("FILE");
  // An option bound to a vector would take all the values that follow it. Limited to one value per
  // use, "--station A,1,2 file.csv" leaves file.csv to the FILE list, and the option can be given
  // again for another station.
  app.add_option("--station", stations, "A station's position, where its file gives none")
      ->type_name("ID,LAT,LON")
      ->allow_extra_args(false);
  app.add_option("--station-table", station_table,
                 "A CSV of identifier,latitude,longitude for stations whose files give none")
      ->type_name("CSV");
  // One value per use here as well, so a FILE after it is not taken for another column.
  app.add_option("--variable", variables,
                 "A column for a variable: hs=COLUMN, tp=COLUMN, watlev=COLUMN; for a model "
                 "file its variable, tp=1/fp for a period from a frequency")
      ->type_name("NAME=COLUMN")
      ->allow_extra_args(false);
  app.add_option("--base-date", base_date,
                 "The cold start of an ADCIRC station text file (fort.61), from which its times "
                 "count")
      ->type_name("'YYYY-MM-DD HH:MM:SS'");
  app.add_option("--time-zone", time_zone,
                 "The zone of a file's local times: UTC-5, UTC+05:30, EST, CDT, ...")
      ->type_name("ZONE");
  app.add_option("--missing-as", missing_as,
                 "Write missing values as this fill value instead of leaving them out")
      ->type_name("V");
  app.add_flag("--drop-flagged", options.drop_flagged,
               "Leave out records with a quality flag set");
  app.add_flag("--skip-bad-lines", options.source.skip_bad_lines,
               "Skip and count lines that fit none of the file's columns");
  app.add_option("--station-data", options.station_data,
                 "Write the converter's station list and one data file per station into DIR "
                 "instead of IMEDS files")
      ->type_name("DIR");
  app.add_flag("--json", json, "Write the summary as one JSON document");
  try {
    // Help and version requests arrive as exceptions too. CLI::Success derives from
    // CLI::ParseError, so it has to be caught first, or asking for help would be reported as a
    // usage error.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return fail_usage(e.what());
  }

  // The unknown format also means "tell by content". A misspelt name therefore has to be refused
  // here, or it would quietly turn into detection; with no name given, the check is skipped and
  // detection is wanted.
  if (!format.empty()) {
    options.format = import::format_from_name(format);
    if (options.format == import::FORMAT_UNKNOWN) {
      return fail_usage("--format: '" + import::printable(format) +
                        "' is none of ndbc, coops-csv, coops-json, coops-web, erddap, netcdf, "
                        "fort61");
    }
  }
  for (const std::string& text : stations) {
    if (const std::string problem = import::add_station_option(options, text); !problem.empty()) {
      return fail_usage(problem);
    }
  }
  // Without the option cold_start stays unset, which is different from a cold start at 0, the
  // beginning of 1970.
  if (!base_date.empty()) {
    import::Seconds cold_start = 0;
    if (!import::read_base_date(base_date, cold_start)) {
      return fail_usage("--base-date: '" + import::printable(base_date) +
                        "' is not a time YYYY-MM-DD HH:MM:SS");
    }
    options.cold_start = cold_start;
  }
  // The path is kept as well as the table being read below, because model sources are given the
  // table's path when they are opened.
  options.station_table = station_table;
  if (!station_table.empty()) {
    if (const std::string problem = import::read_station_table(options, station_table);
        !problem.empty()) {
      program::say(PROGRAM, problem);
      return 2;
    }
  }
  for (const std::string& text : variables) {
    if (const std::string problem = import::add_variable_option(options, text);
        !problem.empty()) {
      return fail_usage(problem);
    }
  }
  if (!time_zone.empty()) {
    if (const std::string problem = import::set_time_zone(options, time_zone); !problem.empty()) {
      return fail_usage(problem);
    }
  }
  // True when exactly one of the two is given: a target datum without offsets cannot be reached,
  // and offsets without a target would have no name for the shifted levels.
  if (options.to_datum.empty() != datum_offsets.empty()) {
    return fail_usage("--to-datum and --datum-offsets go together");
  }
  if (!datum_offsets.empty()) {
    if (const std::string problem = import::read_datum_offsets(options, datum_offsets);
        !problem.empty()) {
      program::say(PROGRAM, problem);
      return 2;
    }
  }
  if (missing_as) {
    // The number parser may accept "nan" or "inf", which would then be written into data lines as
    // if they were values.
    if (!std::isfinite(*missing_as)) return fail_usage("--missing-as: must be a finite number");
    options.missing_as = missing_as;
  }

  // Stops at the first file that fails, so its problem is the one reported and later files are not
  // read. The order of the files matters, since files of one station must follow each other.
  for (const std::string& file : files) {
    program::set_activity("importing " + file);
    if (!import::import_file(run, file)) break;
  }
  // Publishing is tried only if no file failed. The problem text is the sign of failure here, so
  // each failing path has to leave it non-empty.
  const bool imported = run.problem.empty() ? import::finish_import(run) : false;
  if (!imported) {
    import::abandon_import(run);
    program::say(PROGRAM, run.problem_file + ": " +
                              (run.problem_line > 0 ? "line " + std::to_string(run.problem_line) +
                                                          ": "
                                                    : std::string()) +
                              run.problem);
    return 2;
  }
  // The summary comes after publishing, so it lists files that already have their final names, and
  // trouble in writing it does not take them back.
  return program::write_standard_output(PROGRAM, 0, [&](std::ostream& out) {
    if (json) {
      import::write_json_summary(out, run);
    } else {
      import::write_text_summary(out, run);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  program::ignore_closed_pipes();
  return program::run_guarded(PROGRAM, [&] { return import_main(argc, argv); });
}
