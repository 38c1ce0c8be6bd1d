// Helpers for the checker's tests: IMEDS text in the converter's layout, the
// check of bytes held in memory, and the built programs run with a time bound.
#pragma once

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "check/check.h"
#include "test_support.h"

namespace tolvane::check_test {

using tolvane_test::read_file;
using tolvane_test::TempDir;
using tolvane_test::write_file;

const std::string CRLF = "\r\n";
const std::string HEADER =
    " % IMEDS generic format - Water Level\r\n"
    " % year month day hour min sec watlev (m)\r\n"
    " ND_Tolvane UTC NAVD88\r\n";

// A station line as the converter writes it (coordinates in the fixed form).
inline std::string station_line(const std::string& identifier) {
  return " " + identifier + "   30.000000000000000       -81.000000000000000     \r\n";
}

// A data line in the 50 columns: six 6-column integers and a 14-column value.
inline std::string data_line(long long year, long long month, long long day, long long hour,
                             long long minute, long long second, const std::string& value) {
  char text[128];
  std::snprintf(text, sizeof text, "%6lld%6lld%6lld%6lld%6lld%6lld%14s\r\n", year, month, day, hour,
                minute, second, value.c_str());
  return text;
}

// Records on a 6-minute step from 2024-09-26T00:00, values 1.0000, 1.0001...
inline std::string records(int count, int first_minute = 0) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const int minute = first_minute + 6 * i;
    char value[32];
    std::snprintf(value, sizeof value, "%.4f", 1.0 + i * 0.0001);
    out += data_line(2024, 9, 26 + minute / 1440, minute / 60 % 24, minute % 60, 0, value);
  }
  return out;
}

// Options with the value tests off (no fill values, ranges, spikes or flat
// lines), for cases about lines and times.
inline tolvane::check::CheckOptions without_value_tests() {
  tolvane::check::QualitySettings none;
  none.fills = tolvane::imeds::only_fill_values({});
  none.range.reset();
  none.spike.reset();
  none.flat_line.records = UINT64_MAX;
  tolvane::check::CheckOptions options;
  options.quality.by_variable.clear();
  options.quality.others = none;
  return options;
}

// The check of `bytes`, handed over `piece` bytes at a time (0: at once).
inline tolvane::check::FileReport check_bytes(
    const std::string& bytes, std::size_t piece = 0, bool keep_chart = false,
    tolvane::check::CheckOptions options = tolvane::check::CheckOptions{}) {
  std::size_t at = 0;
  options.keep_chart = keep_chart;
  return tolvane::check::check_stream(
      "test.IMEDS",
      [&](char* to, std::size_t size) {
        std::size_t n = std::min(size, bytes.size() - at);
        if (piece > 0) n = std::min(n, piece);
        bytes.copy(to, n, at);
        at += n;
        return tolvane::imeds::ReadResult{static_cast<std::int64_t>(n), 0};
      },
      options);
}

// "kind@line" for every finding, in report order: easy to compare whole.
inline std::vector<std::string> finding_list(const tolvane::check::FileReport& report) {
  std::vector<std::string> out;
  for (const tolvane::check::Finding& finding : report.findings) {
    out.push_back(std::string(tolvane::check::finding_name(finding.kind)) + "@" +
                  std::to_string(finding.line));
  }
  return out;
}

struct ProgramRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status, 128 + signal, or -1 when it had to be killed
};

struct RunSettings {
  std::string input;                               // standard input
  std::map<std::string, std::string> environment;  // added to the test's own
  int seconds = 60;                                // then it is killed
};

// Runs `program` with `args` in `dir`; killed after a time, so that a test
// never hangs.
inline ProgramRun run_bounded(const std::string& program, const std::vector<std::string>& args,
                              const std::string& dir, const RunSettings& settings = {}) {
  const std::string in_path = dir + "/.run-in";
  write_file(in_path, settings.input);
  const std::string out_path = dir + "/.run-out";
  const std::string err_path = dir + "/.run-err";
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::setpgid(0, 0);  // its own group, so that every child of it is killed too
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(121);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const auto& [name, value] : settings.environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(122);
  }
  ::setpgid(child, child);
  int wait_status = 0;
  bool killed = false;
  // Polled, not waited for, so that the time bound holds.
  for (int waited_ms = 0;; waited_ms += 20) {
    const pid_t done = ::waitpid(child, &wait_status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (waited_ms >= settings.seconds * 1000 && !killed) {
      ::kill(-child, SIGKILL);
      killed = true;
    }
    ::usleep(20000);
  }
  if (killed) ::kill(-child, SIGKILL);  // what the group left behind
  ProgramRun run;
  run.status = killed                   ? -1
               : WIFEXITED(wait_status) ? WEXITSTATUS(wait_status)
                                        : 128 + WTERMSIG(wait_status);
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  ::unlink(in_path.c_str());
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return run;
}

inline std::string check_binary() { return TOLVANE_CHECK_BINARY; }

// Runs the converter on the bundled example in `dir`, leaving its three files.
inline void convert_example(const TempDir& dir) {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(TOLVANE_SOURCE_DIR) / "examples";
  fs::copy(examples / "stations.txt", dir.path / "stations.txt");
  fs::copy(examples / "data", dir.path / "data", fs::copy_options::recursive);
  RunSettings settings;
  settings.input = "stations.txt\n";
  const ProgramRun run = run_bounded(TOLVANE_BINARY, {}, dir.path.string(), settings);
  ASSERT_EQ(run.status, 0) << run.err;
}

}  // namespace tolvane::check_test
