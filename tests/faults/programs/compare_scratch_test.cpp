// The comparison's temporary files under faults: past 131,072 pairs the
// pooled pairs go to unnamed files in $TMPDIR, written and read back in
// pieces. Transfers cut short or interrupted change no figure; a file that
// cannot be made or written ends the comparison with the directory and the
// system's reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "compare/compare.h"
#include "compare/json_report.h"
#include "program_run.h"
#include "test_support.h"

namespace tolvane_test {
namespace {

using namespace tolvane;

// One station of 140,000 records a second apart from 2024-09-26T00:00:00.
constexpr int RECORDS = 140000;

std::string long_series(bool model) {
  std::string text =
      " % IMEDS generic format - Water Level\r\n"
      " % year month day hour min sec watlev (m)\r\n"
      " ND_Tolvane UTC NAVD88\r\n"
      " S1   30.000000   -81.000000\r\n";
  text.reserve(static_cast<std::size_t>(RECORDS) * 60);
  char line[96];
  for (int i = 0; i < RECORDS; ++i) {
    const double value = 0.01 * (i % 100) + (model ? 0.001 * (i % 7 - 3) : 0);
    std::snprintf(line, sizeof line, "%6d%6d%6d%6d%6d%6d%14.4f\r\n", 2024, 9, 26 + i / 86400,
                  i / 3600 % 24, i / 60 % 60, i % 60, value);
    text += line;
  }
  return text;
}

struct LongFiles {
  TempDir dir;
  LongFiles() {
    write_file(dir / "o.IMEDS", long_series(false));
    write_file(dir / "m.IMEDS", long_series(true));
    std::filesystem::create_directory(dir / "scratch");
  }

  ProgramRun run(const FaultPlan& plan) const {
    return run_program_part(dir.path.string(), plan, [] {
      ::setenv("TMPDIR", "scratch", 1);
      std::vector<compare::Comparison> comparisons;
      comparisons.push_back(compare::compare_files("o.IMEDS", "m.IMEDS", {}));
      if (comparisons[0].failed) return "failed: " + comparisons[0].error;
      std::ostringstream json;
      compare::write_json_report(json, comparisons);
      return json.str();
    });
  }
};

TEST(CompareScratchFilesUnderFaults, CutShortChangesNothingRefusedNamesTheReason) {
  const LongFiles files;
  const ProgramRun clean = files.run({});
  ASSERT_EQ(clean.end, ENDED);
  ASSERT_EQ(clean.text.substr(0, 2), "{\n") << clean.text.substr(0, 200);
  struct Case {
    const char* what;
    FaultPlan plan;
    std::string text;  // empty: the clean run's
  };
  const std::string keep = "failed: cannot keep the pooled pairs in a temporary file in scratch: ";
  const Case cases[] = {
      {"writes cut to 4093 bytes", {{CALL_WRITE, "", 1, 1, 0, 4093}}, ""},
      {"reads cut to 4093 bytes", {{CALL_READ, "", 1, 1, 0, 4093}}, ""},
      {"writes and reads interrupted",
       {{CALL_WRITE, "", 1, 2, EINTR}, {CALL_READ, "", 1, 2, EINTR}},
       ""},
      {"no unnamed files on the file system: named ones, removed at once",
       {{CALL_OPEN, "scratch", 1, 1, EOPNOTSUPP}},
       ""},
      {"no unnamed files, and the named one refused (the fourth open, after both inputs')",
       {{CALL_OPEN, "scratch", 1, 1, EOPNOTSUPP}, {CALL_OPEN, "", 4, 0, ENOSPC}},
       keep + std::strerror(ENOSPC)},
      {"no temporary file", {{CALL_OPEN, "scratch", 1, 0, EACCES}},
       keep + std::strerror(EACCES)},
      {"the disk full", {{CALL_WRITE, "", 2, 0, ENOSPC}}, keep + std::strerror(ENOSPC)},
      {"a write that moves nothing", {{CALL_WRITE, "", 1, 1, 0, 0}}, keep + std::strerror(ENOSPC)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun got = files.run(c.plan);
    ASSERT_EQ(got.end, ENDED) << "signal " << got.signal;
    EXPECT_GT(got.struck, 0);
    EXPECT_EQ(got.text, c.text.empty() ? clean.text : c.text);
    EXPECT_TRUE(std::filesystem::is_empty(files.dir / "scratch"));  // nothing left behind
  }
}

}  // namespace
}  // namespace tolvane_test
