// Helpers for the comparison's tests: IMEDS text, the built program run in a
// scratch directory, and its JSON read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "imeds/civil_time.h"
#include "imeds/imeds_text.h"
#include "test_support.h"

namespace tolvane::compare_test {

using tolvane_test::TempDir;
using tolvane_test::write_file;

using imeds_test::HEADER;
using imeds_test::record;
using imeds_test::station_line;

inline tolvane_test::RunResult run_compare(const TempDir& dir, std::vector<std::string> args) {
  tolvane_test::RunOptions options;
  options.args = std::move(args);
  return tolvane_test::run_program(TOLVANE_COMPARE_BINARY, dir.path.string(), "", options);
}

// The program's JSON for `observed` against `model`, with more options.
inline nlohmann::json compare_json(const std::string& observed, const std::string& model,
                                   std::vector<std::string> options = {}) {
  TempDir dir;
  write_file(dir / "observed.IMEDS", observed);
  write_file(dir / "model.IMEDS", model);
  std::vector<std::string> args = {"--json", "observed.IMEDS", "model.IMEDS"};
  args.insert(args.end(), options.begin(), options.end());
  const tolvane_test::RunResult run = run_compare(dir, args);
  // ASSERT macros need a function that returns void, so a failed run is recorded with EXPECT and
  // gives an empty object instead of parsing its output.
  EXPECT_EQ(run.status, 0) << run.err;
  if (run.status != 0) return nlohmann::json::object();
  return nlohmann::json::parse(run.out);
}

}  // namespace tolvane::compare_test
