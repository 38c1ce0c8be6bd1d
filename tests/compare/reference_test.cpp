// Every number of the JSON report against the same statistics computed with
// numpy from their definitions (tests/compare/reference.py), on random
// series: values offset by 10^6 and 10^7, gaps, NaN, infinities, times that
// do not coincide, records out of order, stations on one side only, and (in
// the Release build) a series of 10^6 pairs.
#include <sstream>

#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

const std::string PYTHON = "/usr/bin/python3";
const std::string SCRIPT = std::string(TOLVANE_SOURCE_DIR) + "/tests/compare/reference.py";

tolvane_test::RunResult run_python(const TempDir& dir, std::vector<std::string> args) {
  tolvane_test::RunOptions options;
  options.args = std::move(args);
  return tolvane_test::run_program(PYTHON, dir.path.string(), "", options);
}

TEST(CompareReference, EveryNumberAgreesWithNumpy) {
  TempDir dir;
  if (!tolvane_test::file_exists(PYTHON) || run_python(dir, {"-c", "import numpy"}).status != 0) {
    GTEST_SKIP() << "numpy is not installed (apt-get install python3-numpy)";
  }
  std::vector<std::string> make = {SCRIPT, "make", dir.path.string()};
#ifndef TOLVANE_SANITIZED
  make.push_back("--big");  // once, in the optimised build
#endif
  const tolvane_test::RunResult made = run_python(dir, make);
  ASSERT_EQ(made.status, 0) << made.err;

  const tolvane_test::RunResult options = run_python(dir, {SCRIPT, "options"});
  ASSERT_EQ(options.status, 0) << options.err;
  std::vector<std::string> args = {"--json", dir / "observed.IMEDS", dir / "model.IMEDS"};
  std::istringstream words(options.out);
  for (std::string word; words >> word;) args.push_back(word);
  const tolvane_test::RunResult run = run_compare(dir, args);
  ASSERT_EQ(run.status, 0) << run.err;
  write_file(dir / "report.json", run.out);

  const tolvane_test::RunResult verified =
      run_python(dir, {SCRIPT, "verify", dir.path.string(), dir / "report.json"});
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find("0 differences"), std::string::npos) << verified.out;
}

}  // namespace
}  // namespace tolvane::compare_test
