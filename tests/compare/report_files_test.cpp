// The table and the page of tolvane-compare through the platform seam: a
// refused open, write, close or rename leaves neither file, or the ones
// from before untouched, and status 2 with each file and the reason named;
// the text report on standard output is written all the same.
#include <filesystem>
#include <set>

#include "compare/compare_run.h"
#include "compare_fixture.h"
#include "program/program_fixture.h"

namespace tolvane::compare_test {
namespace {

using program_test::CapturedStream;
using program_test::cut_short;
using program_test::FaultScope;
using program_test::names_in;
using program_test::refuse;
using tolvane_test::read_file;

// Outcome of one report run: the returned status and what reached descriptors 1 and 2, so that a
// case can check all three together.
struct Written {
  int status;
  std::string out, err;
};

// Runs only the writing step, on a comparison already made, with `fault` answering the platform
// calls; a null `fault` gives the undisturbed run that the others are measured against.
Written write_reports(const TempDir& dir, const compare::CompareConfig& config,
                      const compare::CompareRun& run, FaultSource fault) {
  // The captures go beside the directory, not into it: the test later lists the directory's names
  // and must find nothing but the table and the page.
  const std::string outside = dir.path.string();
  CapturedStream out(1, outside + ".out");
  CapturedStream err(2, outside + ".err");
  Written written{};
  {
    // The inner block ends the fault before the captures are read back, so it bears on the report
    // call alone.
    FaultScope scope(fault);
    written.status = compare::write_compare_reports(config, run);
  }
  written.out = out.text();
  written.err = err.text();
  // Being outside the directory, the captures have to be removed by name.
  std::filesystem::remove(out.path);
  std::filesystem::remove(err.path);
  return written;
}

// The comparison is made once and written many times: first undisturbed for the expected bytes,
// then under each fault, with and without older files in place.
TEST(CompareReportFiles, TableAndPageWholeOrNotAtAll) {
  const struct {
    const char* name;
    FaultSource fault;
    std::string reason;  // empty: both files are complete
  } cases[] = {
      {"open refused", refuse<CALL_OPEN, EACCES>, "Permission denied"},
      {"write refused", refuse<CALL_WRITE, ENOSPC>, "No space left on device"},
      {"file too large", refuse<CALL_WRITE, EFBIG>, "File too large"},
      {"close refused", refuse<CALL_CLOSE, EIO>, "Input/output error"},
      {"rename refused", refuse<CALL_RENAME, EXDEV>, "Invalid cross-device link"},
      {"writes of 100 bytes", cut_short<100>, ""},
  };
  TempDir clean_dir;
  // Two pairs six minutes apart, with errors 1.25 - 1.0 = 0.25 and 1.5 - 1.5 = 0.
  write_file(clean_dir / "o", HEADER + station_line("S") + record(0, "1.0") + record(6, "1.5"));
  write_file(clean_dir / "m", HEADER + station_line("S") + record(0, "1.25") + record(6, "1.5"));
  compare::CompareConfig config;
  config.files = {clean_dir / "o", clean_dir / "m"};
  config.csv = clean_dir / "t.csv";
  config.html = clean_dir / "p.html";
  config.options.keep_chart = true;
  const compare::CompareRun run = compare::run_compare(config);
  ASSERT_EQ(run.status, 0);
  const Written clean = write_reports(clean_dir, config, run, nullptr);
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(clean.err, "");
  const std::string table = read_file(config.csv);
  const std::string page = read_file(config.html);
  for (const auto& c : cases) {
    for (const bool before : {false, true}) {
      TempDir dir;
      config.csv = dir / "t.csv";
      config.html = dir / "p.html";
      if (before) {
        write_file(config.csv, "the table before");
        write_file(config.html, "the page before");
      }
      const Written written = write_reports(dir, config, run, c.fault);
      // Holds for refused writes too, and although each case has its own directory: the text on
      // standard output must not depend on the output paths.
      EXPECT_EQ(written.out, clean.out) << c.name;
      if (c.reason.empty()) {
        EXPECT_EQ(written.status, 0) << c.name;
        EXPECT_EQ(written.err, "") << c.name;
        EXPECT_EQ(read_file(config.csv), table) << c.name;
        EXPECT_EQ(read_file(config.html), page) << c.name;
        continue;
      }
      EXPECT_EQ(written.status, 2) << c.name;
      // Both messages are expected, table first, so a failed table must not keep the page from
      // being tried.
      EXPECT_EQ(written.err, "tolvane-compare: " + config.csv + ": cannot write the table: " +
                                 c.reason + "\ntolvane-compare: " + config.html +
                                 ": cannot write the page: " + c.reason + "\n")
          << c.name;
      // The whole listing is compared, so a temporary file left behind fails the case as surely as
      // a half-written report.
      EXPECT_EQ(names_in(dir),
                (before ? std::set<std::string>{"p.html", "t.csv"} : std::set<std::string>{}))
          << c.name;
      if (before) {
        EXPECT_EQ(read_file(config.csv), "the table before") << c.name;
        EXPECT_EQ(read_file(config.html), "the page before") << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace tolvane::compare_test
