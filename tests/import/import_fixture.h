// Helpers for the import's tests: the built program run in a scratch
// directory, and IMEDS lines written out by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace tolvane::import_test {

using tolvane_test::TempDir;
using tolvane_test::read_file;
using tolvane_test::write_file;

inline tolvane_test::RunResult run_import(const TempDir& dir, std::vector<std::string> args) {
  tolvane_test::RunOptions options;
  options.args = std::move(args);
  return tolvane_test::run_program(TOLVANE_IMPORT_BINARY, dir.path.string(), "", options);
}

// A data line: the six time fields as given, each in 6 columns, then the
// value's text right-aligned in 14.
inline std::string data(int year, int month, int day, int hour, int minute, int second,
                        const char* value) {
  char text[64];
  std::snprintf(text, sizeof text, "%6d%6d%6d%6d%6d%6d%14s\r\n", year, month, day, hour, minute,
                second, value);
  return text;
}

// The names of the files in a directory other than the test's own.
inline std::vector<std::string> files_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    const std::string name = entry.path().filename().string();
    if (name != ".stdin" && name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tolvane::import_test
