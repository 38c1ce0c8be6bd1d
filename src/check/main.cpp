// tolvane-check: options into a configuration, the check of every file, the
// reports and the exit status.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../files/platform.h"
#include "../imeds/fill_values.h"
#include "../imeds/layout.h"
#include "check.h"
#include "html_report.h"
#include "json_report.h"
#include "station_list.h"
#include "text_report.h"

namespace {

using namespace tolvane;

struct ProgramConfig {
  std::vector<std::string> files;
  bool json = false;
  std::string html;
  std::string stations;
  std::vector<check::FindingKind> ignored;
  check::CheckOptions options;
};

// "fill-value,gap": kinds of finding.
std::string read_kinds(const std::string& text, std::vector<check::FindingKind>& kinds) {
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string name = text.substr(from, comma - from);
    from = comma + 1;
    check::FindingKind kind{};
    if (!check::finding_kind_named(name, kind)) {
      return "--ignore: '" + name + "' is not a kind of finding (see tolvane-check(1))";
    }
    kinds.push_back(kind);
  }
  return {};
}

// Colour on a terminal unless NO_COLOR is present and not empty.
bool colour_wanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return platform_isatty(1) && (no_colour == nullptr || no_colour[0] == '\0');
}

bool read_number(const std::string& text, double& value) {
  std::istringstream in(text);
  in >> value;
  return !in.fail() && in.eof() && std::isfinite(value);
}

// Settings from the command line, for every variable, over those of --qc.
struct QualityOverrides {
  std::string fill_values;
  std::string fill_values_only;
  std::string range;
  double spike = 0;
  bool spike_given = false;
  std::string qc_file;
};

std::string apply_quality(const QualityOverrides& given, check::QualityConfig& config) {
  if (!given.qc_file.empty()) {
    std::string problem;
    if (!check::read_quality_file(given.qc_file, config, problem)) {
      return "--qc " + given.qc_file + ": " + problem;
    }
  }
  std::vector<check::QualitySettings*> all = {&config.others};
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
    for (check::QualitySettings* settings : all) imeds::add_fill_values(settings->fills, fills);
  }
  if (!given.fill_values_only.empty()) {
    if (!imeds::read_fill_list(given.fill_values_only, fills, problem)) {
      return "--fill-values-only: " + problem;
    }
    for (check::QualitySettings* settings : all) settings->fills = imeds::only_fill_values(fills);
  }
  if (!given.range.empty()) {
    const std::size_t colon = given.range.find(':');
    double low = 0;
    double high = 0;
    if (colon == std::string::npos || !read_number(given.range.substr(0, colon), low) ||
        !read_number(given.range.substr(colon + 1), high) || low > high) {
      return "--range: '" + given.range + "' is not MIN:MAX with MIN <= MAX";
    }
    for (check::QualitySettings* settings : all) settings->range = check::ValueRange{low, high};
  }
  if (given.spike_given) {
    if (!(given.spike > 0) || !std::isfinite(given.spike)) return "--spike: must be positive";
    for (check::QualitySettings* settings : all) settings->spike = given.spike;
  }
  return {};
}

// A progress line on a terminal, once a file has taken more than a second.
check::FileReport check_one(const std::string& path, const check::CheckOptions& shared) {
  check::CheckOptions options = shared;
  bool shown = false;
  const auto start = std::chrono::steady_clock::now();
  struct stat info {};
  const double size = platform_stat(path, info) == 0 ? static_cast<double>(info.st_size) : 0.0;
  if (platform_isatty(2)) {
    options.progress = [&](std::uint64_t bytes) {
      if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) return;
      shown = true;
      if (size > 0) {
        std::fprintf(stderr, "\rtolvane-check: %s: %.0f%%\x1b[K", path.c_str(),
                     100.0 * static_cast<double>(bytes) / size);
      } else {
        std::fprintf(stderr, "\rtolvane-check: %s: %.0f MB\x1b[K", path.c_str(),
                     static_cast<double>(bytes) / 1e6);
      }
    };
  }
  check::FileReport report = check::check_path(path, options);
  if (shown) std::fputs("\r\x1b[K", stderr);
  return report;
}

int fail_usage(const std::string& message) {
  std::cerr << "tolvane-check: " << message << "\nTry 'tolvane-check --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output is a failed write, reported, not a silent end
  // that would leave the page unwritten.
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{
      "Reads IMEDS generic files and reports, per station, what programs reading them "
      "would misread and which values fail the quality tests, with a summary of each "
      "station's series.\n"
      "Exit status: 0 no findings, 1 findings, 2 a file that cannot be read or is not IMEDS.",
      "tolvane-check"};
  app.set_version_flag("--version", std::string("tolvane-check ") + TOLVANE_VERSION,
                       "Print the version and exit");
  ProgramConfig config;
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
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return fail_usage(e.what());
  }
  if (const std::string problem = apply_quality(quality, config.options.quality);
      !problem.empty()) {
    return fail_usage(problem);
  }
  if (!ignored.empty()) {
    if (const std::string problem = read_kinds(ignored, config.ignored); !problem.empty()) {
      return fail_usage(problem);
    }
  }
  if (config.files.empty()) {
    for (const imeds::ConvertedVariable& variable : imeds::CONVERTED_VARIABLES) {
      config.files.emplace_back(variable.file_name);
    }
  }
  config.options.keep_chart = !config.html.empty();

  bool failed = false;
  if (!config.stations.empty()) {
    std::vector<check::ExpectedStation> expected;
    std::string problem;
    if (!check::read_expected_stations(config.stations, expected, problem)) {
      std::cerr << "tolvane-check: --stations " << config.stations << ": " << problem << '\n';
      return 2;
    }
    config.options.expected = std::move(expected);
  }

  std::vector<check::FileReport> reports;
  for (const std::string& path : config.files) {
    reports.push_back(check_one(path, config.options));
    const check::FileReport& report = reports.back();
    if (report.failed) {
      failed = true;
      std::cerr << "tolvane-check: " << path << ": " << report.error << '\n';
    }
  }
  check::check_across_files(reports, config.options);
  check::ignore_findings(reports, config.ignored);

  // The page first: it is written whatever becomes of standard output.
  int status = failed ? 2 : check::total_findings(reports) > 0 ? 1 : 0;
  if (!config.html.empty()) {
    std::ofstream page(config.html, std::ios::binary | std::ios::trunc);
    if (page) check::write_html_report(page, reports);
    page.close();
    if (!page) {
      std::cerr << "tolvane-check: " << config.html << ": cannot write the page\n";
      status = 2;
    }
  }
  std::ios::sync_with_stdio(false);
  if (config.json) {
    check::write_json_report(std::cout, reports);
  } else {
    check::TextStyle style;
    style.colour = colour_wanted();
    check::write_text_report(std::cout, reports, style);
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "tolvane-check: cannot write the report on standard output\n";
    return 2;
  }
  return status;
}
