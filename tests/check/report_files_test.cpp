// The page of tolvane-check through the platform seam: a refused open,
// write, close or rename leaves no page, or the one from before untouched,
// and status 2 with the file and the reason named; the text report on
// standard output is written all the same.
#include <filesystem>
#include <set>

#include "check/check_run.h"
#include "check_fixture.h"
#include "program/program_fixture.h"

namespace tolvane::check_test {
namespace {

using program_test::CapturedStream;
using program_test::cut_short;
using program_test::FaultScope;
using program_test::names_in;
using program_test::refuse;

// `status` is what write_check_reports returned; `out` and `err` are what reached descriptors 1
// and 2 meanwhile.
struct Written {
  int status;
  std::string out, err;
};

Written write_reports(const TempDir& dir, const check::CheckConfig& config,
                      const check::CheckRun& run, FaultSource fault) {
  // The captured streams go to files beside the directory, not in it, so that a listing of the
  // directory shows only what the page writer left there.
  const std::string outside = dir.path.string();
  CapturedStream out(1, outside + ".out");
  CapturedStream err(2, outside + ".err");
  Written written{};
  {
    // The fault holds only while the reports are written. The capture files are opened before it
    // begins and read after it ends, so a refused call can only come from the code under test.
    FaultScope scope(fault);
    written.status = check::write_check_reports(config, run);
  }
  written.out = out.text();
  written.err = err.text();
  std::filesystem::remove(out.path);
  std::filesystem::remove(err.path);
  return written;
}

TEST(CheckReportFiles, APageWholeOrNotAtAll) {
  const struct {
    const char* name;
    FaultSource fault;
    std::string reason;  // empty: the page is complete
  } cases[] = {
      {"open refused", refuse<CALL_OPEN, EACCES>, "Permission denied"},
      {"write refused", refuse<CALL_WRITE, ENOSPC>, "No space left on device"},
      {"close refused", refuse<CALL_CLOSE, EIO>, "Input/output error"},
      {"rename refused", refuse<CALL_RENAME, EXDEV>, "Invalid cross-device link"},
      {"writes of 100 bytes", cut_short<100>, ""},
  };
  TempDir clean_dir;
  write_file(clean_dir / "x.IMEDS", HEADER + station_line("A") + records(50));
  check::CheckConfig config;
  config.files = {clean_dir / "x.IMEDS"};
  config.html = clean_dir / "page.html";
  // Set before run_check, because its one result serves all the writes below; later only
  // config.html changes.
  config.options.keep_chart = true;
  const check::CheckRun run = check::run_check(config);
  ASSERT_EQ(run.status, 0);
  const Written clean = write_reports(clean_dir, config, run, nullptr);
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(clean.err, "");
  // The page written without a fault is the model for the case of short writes: cut into pieces of
  // 100 bytes, it must still come out identical.
  const std::string page = read_file(config.html);
  for (const auto& c : cases) {
    // Each fault is tried with no page in place and with an older one, since a refused write must
    // neither create a page nor damage one.
    for (const bool page_before : {false, true}) {
      TempDir dir;
      config.html = dir / "page.html";
      if (page_before) write_file(config.html, "the page before");
      const Written written = write_reports(dir, config, run, c.fault);
      EXPECT_EQ(written.out, clean.out) << c.name;
      if (c.reason.empty()) {
        EXPECT_EQ(written.status, 0) << c.name;
        EXPECT_EQ(written.err, "") << c.name;
        EXPECT_EQ(read_file(config.html), page) << c.name;
        continue;
      }
      EXPECT_EQ(written.status, 2) << c.name;
      EXPECT_EQ(written.err,
                "tolvane-check: " + config.html + ": cannot write the page: " + c.reason + "\n")
          << c.name;
      // The listing must match exactly, so a partly written file left under another name fails the
      // test too.
      EXPECT_EQ(names_in(dir),
                (page_before ? std::set<std::string>{"page.html"} : std::set<std::string>{}))
          << c.name;
      if (page_before) {
        EXPECT_EQ(read_file(config.html), "the page before") << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace tolvane::check_test
