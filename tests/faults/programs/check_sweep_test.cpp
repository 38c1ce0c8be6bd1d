// tolvane-check's reading and reports under faults: every open and read of
// the file refused in turn, every transfer cut short, every call
// interrupted, every allocation refused once and from then on. Each run ends
// in the file's name with the system's reason, in refused memory at the
// edge, or in the very report of the run without faults.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "check/check.h"
#include "check/text_report.h"
#include "program_run.h"
#include "test_support.h"

namespace tolvane_test {
namespace {

using namespace tolvane;

// Two stations; a fill value, a value that is not a number and a time out of
// order give the report findings to list.
const std::string FILE_TEXT =
    " % IMEDS generic format - Water Level\r\n"
    " % year month day hour min sec watlev (m)\r\n"
    " ND_Tolvane UTC NAVD88\r\n"
    " S1   30.000000   -81.000000\r\n"
    "  2024     9    26     0     0     0        0.1000\r\n"
    "  2024     9    26     0    10     0    -99999.0000\r\n"
    "  2024     9    26     0    20     0        0.3000\r\n"
    "  2024     9    26     0    30     0        0.2000\r\n"
    " S2   31.000000   -80.000000\r\n"
    "  2024     9    26     0     0     0        1.1000\r\n"
    "  2024     9    26     0    20     0        1.2000\r\n"
    "  2024     9    26     0    10     0           NaN\r\n";

struct File {
  TempDir dir;
  File() { write_file(dir / "a.IMEDS", FILE_TEXT); }

  // The check and its text report, or its failure as the program says it.
  ProgramRun run(const FaultPlan& plan) const {
    return run_program_part(dir.path.string(), plan, [] {
      check::CheckOptions options;
      options.keep_chart = true;
      std::vector<check::FileReport> reports;
      reports.push_back(check::check_path("a.IMEDS", options));
      if (reports[0].failed) return "failed: a.IMEDS: " + reports[0].error;
      check::check_across_files(reports, options);
      std::ostringstream text;
      text.exceptions(std::ios::badbit);  // refused memory is not a cut report
      check::write_text_report(text, reports, report::TextStyle{});
      return text.str();
    });
  }

  ProgramRun clean() const {
    const ProgramRun clean = run({});
    EXPECT_EQ(clean.end, ENDED);
    EXPECT_NE(clean.text.find("S2"), std::string::npos) << clean.text;
    return clean;
  }
};

TEST(CheckUnderFaults, EveryOpenAndReadRefusedInTurnNamesTheFileAndTheReason) {
  const File file;
  const ProgramRun clean = file.clean();
  struct Kind {
    PlatformCall call;
    int error;
    const char* what;  // "": the fault changes nothing
  };
  const Kind kinds[] = {{CALL_OPEN, EMFILE, "cannot open: "},
                        {CALL_READ, EIO, "cannot read: "},
                        {CALL_CLOSE, EIO, ""}};
  for (const Kind& kind : kinds) {
    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE("call " + std::to_string(kind.call) + " number " + std::to_string(n));
      const ProgramRun got = file.run({{kind.call, "a.IMEDS", n, 0, kind.error}});
      ASSERT_EQ(got.end, ENDED) << "signal " << got.signal;
      if (got.struck == 0) {
        EXPECT_EQ(got.text, clean.text);
        break;
      }
      EXPECT_EQ(got.text, *kind.what == '\0'
                              ? clean.text
                              : "failed: a.IMEDS: " + std::string(kind.what) +
                                    std::strerror(kind.error));
      ASSERT_LT(n, 100) << "no end to the calls";
    }
    EXPECT_GT(n, 1);
  }
}

TEST(CheckUnderFaults, TransfersCutShortAndCallsInterruptedChangeNothing) {
  const File file;
  const ProgramRun clean = file.clean();
  const FaultPlan plans[] = {
      {{CALL_READ, "", 1, 1, 0, 1}},
      {{CALL_READ, "", 1, 1, 0, 7}},
      {{CALL_OPEN, "", 1, 2, EINTR}, {CALL_READ, "", 1, 2, EINTR}, {CALL_CLOSE, "", 1, 1, EINTR}},
  };
  for (const FaultPlan& plan : plans) {
    SCOPED_TRACE(plan[0].byte_limit);
    const ProgramRun got = file.run(plan);
    ASSERT_EQ(got.end, ENDED) << "signal " << got.signal;
    EXPECT_GT(got.struck, 0);
    EXPECT_EQ(got.text, clean.text);
  }
}

TEST(CheckUnderFaults, EveryAllocationRefusedEndsAtTheEdge) {
  const File file;
  const ProgramRun clean = file.clean();
#ifdef TOLVANE_LONG_TESTS
  const int stride = 1;
#else
  const int stride = 13;
#endif
  for (const int period : {0, 1}) {
    int n = 1;
    for (;; n += stride) {
      SCOPED_TRACE("allocation " + std::to_string(n) + ", period " + std::to_string(period));
      const ProgramRun got = file.run({{CALL_ALLOCATE, "", n, period, ENOMEM}});
      // Memory refused where a fallback exists (a sort without its buffer)
      // changes nothing; anywhere else it ends the run at the edge.
      if (got.end == ENDED) {
        EXPECT_EQ(got.text, clean.text);
        if (got.struck == 0) break;
        continue;
      }
      ASSERT_EQ(got.end, MEMORY_REFUSED) << "signal " << got.signal << ", text " << got.text;
      ASSERT_LT(n, 100000) << "no end to the allocations";
    }
    EXPECT_GT(n, 50);
  }
}

}  // namespace
}  // namespace tolvane_test
