/*
 * Checks the named files one after another, compares them with each other, and turns the results
 * into reports and an exit status. run_check fills a CheckRun and write_check_reports only reads
 * it, so they run in that order. A page that cannot be written still raises the status to 2
 * afterwards.
 */
#include "check_run.h"

#include "files/platform.h"
#include "html_report.h"
#include "json_report.h"
#include "program/program.h"
#include "station_list.h"
#include "text_report.h"

namespace tolvane::check {
namespace {

FileReport check_one(const std::string& path, const CheckOptions& shared) {
  // A copy for this file, because the callback set below refers to this call's own progress line
  // and must not outlast it.
  CheckOptions options = shared;
  struct stat info {};
  // Where stat fails the size is 0; opening the file is left to check_path, whose report carries
  // any failure.
  const double size = platform_stat(path, info) == 0 ? static_cast<double>(info.st_size) : 0.0;
  program::ProgressLine progress = program::start_progress(PROGRAM, path, size);
  if (progress.on_terminal) {
    options.progress = [&](std::uint64_t bytes) { program::show_progress(progress, bytes); };
  }
  FileReport report = check_path(path, options);
  program::end_progress(progress);
  return report;
}

}  // namespace

CheckRun run_check(const CheckConfig& config) {
  CheckRun run;
  CheckOptions options = config.options;
  if (!config.stations.empty()) {
    program::set_activity("reading the station list " + config.stations);
    std::vector<ExpectedStation> expected;
    std::string problem;
    if (!read_expected_stations(config.stations, expected, problem)) {
      program::say(PROGRAM, "--stations " + config.stations + ": " + problem);
      run.status = 2;
      run.stopped = true;
      return run;
    }
    options.expected = std::move(expected);
  }
  bool failed = false;
  for (const std::string& path : config.files) {
    program::set_activity("checking " + path);
    run.reports.push_back(check_one(path, options));
    // This reference holds only until the next push_back, which may move the reports.
    const FileReport& report = run.reports.back();
    if (report.failed) {
      failed = true;
      program::say(PROGRAM, path + ": " + report.error);
    }
  }
  program::set_activity("checking the files together");
  check_across_files(run.reports, options);
  // After the comparison across files, so that its findings can be ignored too, and before the
  // status, which counts only what is left.
  ignore_findings(run.reports, config.ignored);
  run.status = failed ? 2 : total_findings(run.reports) > 0 ? 1 : 0;
  return run;
}

int write_check_reports(const CheckConfig& config, const CheckRun& run) {
  int status = run.status;
  if (!config.html.empty() &&
      !program::write_named_report(PROGRAM, config.html, "the page", [&](std::ostream& out) {
        write_html_report(out, run.reports);
      })) {
    status = 2;
  }
  return program::write_standard_output(PROGRAM, status, [&](std::ostream& out) {
    if (config.json) return write_json_report(out, run.reports);
    report::TextStyle style;
    style.colour = program::colour_wanted();
    write_text_report(out, run.reports, style);
  });
}

}  // namespace tolvane::check
