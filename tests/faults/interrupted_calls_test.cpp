// Calls that are interrupted, or that move only part of their bytes, change
// nothing: the bundled example converts exactly as without them, nothing lost
// and nothing doubled. An interrupted close has released its descriptor and
// is success; a second close would be refused and reported.
#include <cerrno>

#include "fault_run.h"

namespace tolvane_test {
namespace {

using namespace tolvane;

struct Case {
  const char* what;
  FaultPlan plan;
};

TEST(InterruptedCalls, EveryCallKindInterruptedOrCutShortGivesTheSameRun) {
  const tolvane_e2e::Scenario example = bundled_example();
  const FaultRunResult clean = run_with_faults(example, {});
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(clean.err, "");
  ASSERT_TRUE(clean.hs.has_value());

  // Every call of the kind is interrupted once before it goes through.
  auto interrupted = [](PlatformCall call) { return FaultPlan{{call, "", 1, 2, EINTR}}; };
  const Case cases[] = {
      {"open interrupted", interrupted(CALL_OPEN)},
      {"stat interrupted", interrupted(CALL_STAT)},
      {"fstat interrupted", interrupted(CALL_FSTAT)},
      {"read interrupted", interrupted(CALL_READ)},
      {"write interrupted", interrupted(CALL_WRITE)},
      {"close interrupted", {{CALL_CLOSE, "", 1, 1, EINTR}}},
      {"terminal test interrupted", interrupted(CALL_ISATTY)},
      {"every kind interrupted",
       {{CALL_OPEN, "", 1, 2, EINTR},
        {CALL_STAT, "", 1, 2, EINTR},
        {CALL_FSTAT, "", 1, 2, EINTR},
        {CALL_READ, "", 1, 2, EINTR},
        {CALL_WRITE, "", 1, 2, EINTR},
        {CALL_CLOSE, "", 1, 1, EINTR},
        {CALL_ISATTY, "", 1, 2, EINTR}}},
      {"writes of at most 7 bytes", {{CALL_WRITE, "", 1, 1, 0, 7}}},
      {"writes of one byte", {{CALL_WRITE, "", 1, 1, 0, 1}}},
      {"reads of at most 3 bytes", {{CALL_READ, "", 1, 1, 0, 3}}},
      {"short reads and writes, interrupted",
       {{CALL_READ, "", 1, 1, 0, 5},
        {CALL_READ, "", 2, 3, EINTR},
        {CALL_WRITE, "", 1, 1, 0, 11},
        {CALL_WRITE, "", 1, 3, EINTR}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FaultRunResult got = run_with_faults(example, c.plan);
    EXPECT_GT(got.struck, 0) << "the plan met the calls it names";
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.out, clean.out);
    EXPECT_EQ(got.hs, clean.hs);
    EXPECT_EQ(got.tp, clean.tp);
    EXPECT_EQ(got.watlev, clean.watlev);
  }
}

}  // namespace
}  // namespace tolvane_test
