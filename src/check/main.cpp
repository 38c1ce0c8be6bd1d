// tolvane-check: the options, the files, the reports and the exit status.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "check/check.h"

namespace {

const std::vector<std::string> OUTPUT_FILES = {
    "hs_NDTolvane_NAVD88.IMEDS", "tp_NDTolvane_NAVD88.IMEDS", "watlev_NDTolvane_NAVD88.IMEDS"};

bool colour_wanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return ::isatty(STDOUT_FILENO) == 1 && (no_colour == nullptr || no_colour[0] == '\0');
}

// A progress line on a terminal, once a file has taken more than a second.
struct Progress {
  bool shown = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

tolvane_check::FileReport check_one(const std::string& path, bool keep_chart) {
  tolvane_check::CheckOptions options;
  options.keep_chart = keep_chart;
  Progress progress;
  struct stat info {};
  const double size = ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0.0;
  if (::isatty(STDERR_FILENO) == 1) {
    options.progress = [&](std::uint64_t bytes) {
      if (std::chrono::steady_clock::now() - progress.start < std::chrono::seconds(1)) return;
      progress.shown = true;
      if (size > 0) {
        std::fprintf(stderr, "\rtolvane-check: %s: %.0f%%\x1b[K", path.c_str(),
                     100.0 * static_cast<double>(bytes) / size);
      } else {
        std::fprintf(stderr, "\rtolvane-check: %s: %.0f MB\x1b[K", path.c_str(),
                     static_cast<double>(bytes) / 1e6);
      }
    };
  }
  tolvane_check::FileReport report = tolvane_check::check_path(path, options);
  if (progress.shown) std::fputs("\r\x1b[K", stderr);
  return report;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Reads IMEDS generic files and reports, per station, what programs reading them "
      "would misread, with a summary of each station's series.\n"
      "Exit status: 0 no findings, 1 findings, 2 a file that cannot be read or is not IMEDS.",
      "tolvane-check"};
  app.set_version_flag("--version", std::string("tolvane-check ") + TOLVANE_VERSION,
                       "Print the version and exit");
  std::vector<std::string> files;
  bool json = false;
  std::string html;
  app.add_option("FILE", files,
                 "IMEDS files to check (default: the three output files of tolvane in the "
                 "current directory)");
  app.add_flag("--json", json, "Write one JSON document on standard output instead of the text");
  app.add_option("--html", html,
                 "Also write a self-contained page with tables, findings and one chart per "
                 "station to FILE")
      ->type_name("FILE");
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "tolvane-check: " << e.what() << "\nTry 'tolvane-check --help'.\n";
    return 2;
  }
  if (files.empty()) files = OUTPUT_FILES;

  std::vector<tolvane_check::FileReport> reports;
  bool failed = false;
  for (const std::string& path : files) {
    reports.push_back(check_one(path, !html.empty()));
    const tolvane_check::FileReport& report = reports.back();
    if (report.failed) {
      failed = true;
      std::cerr << "tolvane-check: " << path << ": " << report.error << '\n';
    }
  }

  std::ios::sync_with_stdio(false);
  if (json) {
    tolvane_check::write_json_report(std::cout, reports);
  } else {
    tolvane_check::TextStyle style;
    style.colour = colour_wanted();
    tolvane_check::write_text_report(std::cout, reports, style);
  }
  std::cout.flush();
  if (!html.empty()) {
    std::ofstream page(html, std::ios::binary | std::ios::trunc);
    if (page) tolvane_check::write_html_report(page, reports);
    page.close();
    if (!page) {
      std::cerr << "tolvane-check: " << html << ": cannot write the page\n";
      return 2;
    }
  }
  if (!std::cout) {
    std::cerr << "tolvane-check: cannot write the report on standard output\n";
    return 2;
  }
  if (failed) return 2;
  return tolvane_check::total_findings(reports) > 0 ? 1 : 0;
}
