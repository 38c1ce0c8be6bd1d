// Every allocation the run makes refused in turn, as a test allocator would:
// each outcome is one of the documented memory diagnostics with its status,
// and what the run leaves is a start of what the completed run leaves, made
// of whole lines.
#include <cerrno>
#include <cstdio>
#include <set>

#include "fault_run.h"

namespace tolvane_test {
namespace {

const std::string NO_MEMORY = "Operating system error: Cannot allocate memory\n";
// A buffer that cannot grow while a statement runs: the statement's locus
// line, then the platform's text.
bool growth_refused(const std::string& err) {
  int line = 0, unit = 0, used = 0;
  if (std::sscanf(err.c_str(), "At line %d of file tolvane (unit = %d, file = '%n", &line, &unit,
                  &used) != 2 ||
      used == 0) {
    return false;
  }
  const std::size_t name_end = err.find("')\n", static_cast<std::size_t>(used));
  return name_end != std::string::npos && err.find('\n') == name_end + 2 &&
         err.substr(name_end + 3) == "tolvane runtime error: Cannot allocate memory\n";
}

bool starts(const std::optional<std::string>& part, const std::optional<std::string>& whole) {
  if (!part) return true;
  return whole && whole->compare(0, part->size(), *part) == 0;
}

// Refuses allocation 1, 2, ... until the run makes fewer; returns the kinds
// of outcome met: "table", "buffer" (status 1) and "growth" (status 2).
std::set<std::string> sweep(const tolvane_e2e::Scenario& scenario, int& allocations) {
  const FaultRunResult clean = run_with_faults(scenario, {});
  EXPECT_EQ(clean.status, 0);
  std::set<std::string> kinds;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " refused");
    const FaultRunResult got =
        run_with_faults(scenario, {{tolvane::CALL_ALLOCATE, "", n, 0, ENOMEM}});
    if (got.struck == 0) {  // the run makes fewer allocations: it completes
      allocations = n - 1;
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(got.hs, clean.hs);
      break;
    }
    if (got.status == 1 && got.err == NO_MEMORY + "Out of memory\n") {
      kinds.insert("table");
    } else if (got.status == 1 && got.err == NO_MEMORY + "Memory allocation failed\n") {
      kinds.insert("buffer");
    } else if (got.status == 2 && growth_refused(got.err)) {
      kinds.insert("growth");
    } else {
      ADD_FAILURE() << "status " << got.status << ", diagnostic: " << got.err;
    }
    EXPECT_EQ(got.struck, 1);
    EXPECT_TRUE(starts(got.out, clean.out));
    for (const auto* file : {&got.hs, &got.tp, &got.watlev}) {
      EXPECT_TRUE(whole_lines_only(*file));
    }
    EXPECT_TRUE(starts(got.hs, clean.hs));
    EXPECT_TRUE(starts(got.tp, clean.tp));
    EXPECT_TRUE(starts(got.watlev, clean.watlev));
    if (n > 10000) {
      ADD_FAILURE() << "no end to the allocations";
      break;
    }
  }
  return kinds;
}

TEST(AllocationSweep, TheBundledExample) {
  int allocations = 0;
  const std::set<std::string> kinds = sweep(bundled_example(), allocations);
  // The console streams alone take a stream, two buffers and an entry each.
  EXPECT_GT(allocations, 12);
  EXPECT_EQ(kinds, (std::set<std::string>{"table", "buffer"}));
}

TEST(AllocationSweep, ValuesLongerThanTheValueBuffer) {
  // A 2000-character identifier and data text make the value buffer grow.
  const std::string id(2000, 'I');
  const std::string text(2000, 't');
  tolvane_e2e::Scenario scenario{
      {{"list", "1\nh\n" + id + " 1 1 a\n"},
       {"a", "2\nh\n" + text + " 2000 1 1 0 0 0 1 0 2 3\nr 2000 1 1 0 6 0 4 0 5 6\n"}},
      "list\n"};
  int allocations = 0;
  const std::set<std::string> kinds = sweep(scenario, allocations);
  EXPECT_EQ(kinds, (std::set<std::string>{"table", "buffer", "growth"}));
}

}  // namespace
}  // namespace tolvane_test
