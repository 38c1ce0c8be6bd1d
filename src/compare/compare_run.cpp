/*
 * Runs the configured comparisons two file names at a time and reduces the outcome to one exit
 * status, then hands the results to the report writers. The status only worsens along the way: a
 * failed or empty comparison sets 2, and the pass requirement is looked at only while it is still
 * 0. Files asked for by name are written before standard output, and a failure there also turns
 * the status to 2.
 */
#include "compare_run.h"

#include "csv_report.h"
#include "html_report.h"
#include "json_report.h"
#include "program/program.h"
#include "text_report.h"

namespace tolvane::compare {
namespace {

// A station without a verdict counts as not passing, so a missing figure cannot satisfy the pass
// requirement.
bool every_station_passes(const std::vector<Comparison>& comparisons) {
  for (const Comparison& c : comparisons) {
    for (const StationResult& station : c.stations) {
      if (!station.statistics.pass.value_or(false)) return false;
    }
  }
  return true;
}

}  // namespace

CompareRun run_compare(const CompareConfig& config) {
  CompareRun run;
  // Names are taken as observed, then model, so the list must hold an even number of them: with
  // four, i is 0 and then 2.
  for (std::size_t i = 0; i < config.files.size(); i += 2) {
    program::set_activity("comparing " + config.files[i + 1] + " with " + config.files[i]);
    run.comparisons.push_back(compare_files(config.files[i], config.files[i + 1], config.options));
    const Comparison& c = run.comparisons.back();
    if (c.failed) {
      program::say(PROGRAM, c.error);
      run.status = 2;
    } else if (!c.nothing_paired.empty()) {
      program::say(PROGRAM, c.observed + ", " + c.model + ": " + c.nothing_paired);
      run.status = 2;
    }
  }
  // Requiring a pass without a tolerance ends in 1, since there is then no criterion to meet.
  if (run.status == 0 && config.require_pass &&
      (!config.options.tolerance || !every_station_passes(run.comparisons))) {
    run.status = 1;
  }
  return run;
}

int write_compare_reports(const CompareConfig& config, const CompareRun& run) {
  int status = run.status;
  // A comparison that failed has said why on standard error; a table, a page
  // or a JSON document without it would look like a whole result.
  bool failed = false;
  for (const Comparison& c : run.comparisons) failed = failed || c.failed;
  if (failed && config.json) return status;
  if (!failed && !config.csv.empty() &&
      !program::write_named_report(PROGRAM, config.csv, "the table", [&](std::ostream& out) {
        write_csv_report(out, run.comparisons);
      })) {
    status = 2;
  }
  if (!failed && !config.html.empty() &&
      !program::write_named_report(PROGRAM, config.html, "the page", [&](std::ostream& out) {
        write_html_report(out, run.comparisons);
      })) {
    status = 2;
  }
  return program::write_standard_output(PROGRAM, status, [&](std::ostream& out) {
    if (config.json) return write_json_report(out, run.comparisons);
    report::TextStyle style;
    style.colour = program::colour_wanted();
    write_text_report(out, run.comparisons, style);
  });
}

}  // namespace tolvane::compare
