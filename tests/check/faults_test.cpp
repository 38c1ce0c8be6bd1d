// The checker reads through the platform seam, so a refused open or read, an
// interrupted read and reads of a few bytes at a time all reach it: a refusal
// is the file's failure with the system's text, the others change nothing.
#include "check_fixture.h"
#include "files/platform.h"

namespace tolvane::check_test {
namespace {

struct SeamFault {
  tolvane::PlatformCall call;
  tolvane::CallFault fault;
};
SeamFault planned{tolvane::CALL_READ, {}};

tolvane::CallFault planned_fault(tolvane::PlatformCall call, int, std::string_view) {
  if (call != planned.call) return {};
  return planned.fault;
}

// Interrupted twice, then let through: a restart must not lose bytes.
int interruptions = 0;
tolvane::CallFault interrupted_twice(tolvane::PlatformCall call, int, std::string_view) {
  if (call == tolvane::CALL_READ && interruptions++ % 3 < 2) return {EINTR, SIZE_MAX};
  return {};
}

struct FaultCase {
  const char* name;
  tolvane::PlatformCall call;
  tolvane::CallFault fault;
  std::string error;  // empty: the report of the file read without a fault
};

TEST(CheckFaults, ReadsThroughTheSeam) {
  TempDir dir;
  const std::string bytes = HEADER + station_line("SAV 02") + records(300) + "2015 07 01\r\n";
  write_file(dir / "x.IMEDS", bytes);
  const std::string path = dir / "x.IMEDS";
  const tolvane::check::FileReport clean = tolvane::check::check_path(path, {});
  ASSERT_FALSE(clean.failed);
  const std::vector<FaultCase> cases = {
      {"open refused", tolvane::CALL_OPEN, {EACCES, SIZE_MAX}, "cannot open: Permission denied"},
      {"read refused", tolvane::CALL_READ, {EIO, SIZE_MAX}, "cannot read: Input/output error"},
      {"reads of 7 bytes", tolvane::CALL_READ, {0, 7}, ""},
  };
  for (const FaultCase& c : cases) {
    planned = {c.call, c.fault};
    tolvane::set_fault_source(planned_fault);
    const tolvane::check::FileReport report = tolvane::check::check_path(path, {});
    tolvane::set_fault_source(nullptr);
    EXPECT_EQ(report.failed, !c.error.empty()) << c.name;
    EXPECT_EQ(report.error, c.error) << c.name;
    if (c.error.empty()) {
      EXPECT_EQ(finding_list(report), finding_list(clean)) << c.name;
      EXPECT_EQ(report.lines, clean.lines) << c.name;
    }
  }
  tolvane::set_fault_source(interrupted_twice);
  const tolvane::check::FileReport restarted = tolvane::check::check_path(path, {});
  tolvane::set_fault_source(nullptr);
  EXPECT_EQ(finding_list(restarted), finding_list(clean));
  EXPECT_EQ(restarted.stations[0].records, 300u);
}

}  // namespace
}  // namespace tolvane::check_test
