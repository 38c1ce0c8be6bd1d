// Refusals of the platform while the import's files are written: the import
// fails with the file and the system's reason, and no file is left behind,
// finished or not.
#include <cerrno>
#include <string>
#include <vector>

#include "files/platform.h"
#include "import/import.h"
#include "import_fixture.h"

namespace tolvane::import_test {
namespace {

struct Plan {
  PlatformCall call = CALL_WRITE;
  int error = 0;
  bool armed = false;
  bool outputs_only = false;  // only calls naming a temporary file
};
Plan plan;

CallFault refuse_once(PlatformCall call, int, std::string_view path) {
  if (!plan.armed || call != plan.call) return {};
  if (plan.outputs_only && path.find(".part-") == std::string_view::npos) return {};
  plan.armed = false;
  CallFault fault;
  fault.error = plan.error;
  return fault;
}

TEST(OutputFaults, ARefusalLeavesNoFile) {
  struct Case {
    PlatformCall call;
    int error;
    bool outputs_only;
    const char* problem;  // after the file's path
  };
  const Case cases[] = {
      {CALL_OPEN, EACCES, true, ": cannot create: Permission denied"},
      {CALL_WRITE, ENOSPC, false, ": cannot write: No space left on device"},
      {CALL_CLOSE, EIO, false, ": cannot close: Input/output error"},
      {CALL_RENAME, EXDEV, false, ": cannot give the file its name: Invalid cross-device link"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "44013.txt",
               "YY  MM DD hh mm WVHT\n2024 09 26 00 00 1.25\n2024 09 26 01 00 1.50\n");
    import::ImportRun run;
    run.options.out_dir = dir.path.string();
    run.options.positions["44013"] = {42.25, -70.5};
    plan = {c.call, c.error, c.call == CALL_OPEN, c.outputs_only};
    set_fault_source(refuse_once);
    const bool read = import::import_file(run, dir / "44013.txt");
    plan.armed = c.call != CALL_OPEN ? true : plan.armed;
    const bool finished = read && import::finish_import(run);
    set_fault_source(nullptr);
    if (!finished) import::abandon_import(run);
    EXPECT_FALSE(finished) << c.problem;
    EXPECT_EQ(run.problem_file + ": " + run.problem, dir / "hs_NDBC_none.IMEDS" + c.problem);
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"44013.txt"}) << c.problem;
  }
}

}  // namespace
}  // namespace tolvane::import_test
