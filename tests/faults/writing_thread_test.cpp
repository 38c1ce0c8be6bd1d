// Long stations are written by a second thread while the run reads on. Every
// run here is made twice, once as it comes and once with that thread refused,
// so that the run's own thread writes the records, a few at a time; the
// console, the diagnostic, the status and all three files must come out the
// same, whatever fails where.
#include <cerrno>
#include <string>
#include <vector>

#include "fault_run.h"

namespace tolvane_test {
namespace {

using tolvane::CALL_ALLOCATE;
using tolvane::CALL_READ;
using tolvane::CALL_START_THREAD;
using tolvane::CALL_WRITE;
using tolvane_e2e::Scenario;

// `count` records with values that change from line to line; `first` numbers
// the first.
std::string records(int first, int count) {
  std::string text;
  for (int j = first; j < first + count; ++j) {
    text += "'t" + std::to_string(j) + "' 2011 1 " + std::to_string(1 + j / 1440 % 28) + " " +
            std::to_string(j / 60 % 24) + " " + std::to_string(j % 60) + " 0 " +
            std::to_string(j % 7) + "." + std::to_string(j % 1000) + " 5 " +
            std::to_string(j % 13) + ".25 -0." + std::to_string(j % 89) + "\n";
  }
  return text;
}

// Three long stations: A and B read two blocks of one file in turn, C a file
// of its own, whose records from 3001 on `c_tail` gives.
Scenario long_stations(const std::string& c_tail) {
  return {{{"list", "3\nh\nA 1 1 a\nB 2 2 a\nC 3 3 c\n"},
           {"a", "3000\nh\n" + records(1, 3000) + "2500\nh\n" + records(3001, 2500)},
           {"c", "4000\nh\n" + records(1, 3000) + c_tail}},
          "list\n"};
}

struct Variant {
  const char* name;
  Scenario scenario;
};

std::vector<Variant> variants() {
  return {
      {"complete", long_stations(records(3001, 1000))},
      {"data file ends early", long_stations(records(3001, 500))},
      {"bad value",
       long_stations(records(3001, 600) + "r 2011 1 1 1.5 0 0 1 2 3 4\n" + records(3602, 398))},
      {"value longer than the value buffer",
       long_stations(records(3001, 100) + std::string(3000, 'x') + " 2011 1 1 0 0 0 1 2 3 4\n" +
                     records(3102, 898))},
  };
}

// Small reads of the data files make the reading go in many steps, so that
// refused reads fall among the records.
const PlannedFault SMALL_READS{CALL_READ, "", 1, 1, 0, 4096};

struct Plan {
  const char* name;
  FaultPlan faults;
};

std::vector<Plan> plans() {
  return {
      {"no fault", {}},
      {"hs refuses its 2nd write", {{CALL_WRITE, tolvane_e2e::HS, 2, 0, ENOSPC}}},
      {"tp refuses its 6th write", {{CALL_WRITE, tolvane_e2e::TP, 6, 0, EFBIG}}},
      {"watlev refuses its 8th write", {{CALL_WRITE, tolvane_e2e::WATLEV, 8, 0, ENOSPC}}},
      {"c refuses a read", {SMALL_READS, {CALL_READ, "c", 20, 0, EIO}}},
      {"a refuses a read", {SMALL_READS, {CALL_READ, "a", 30, 0, EIO}}},
      // A write refused shortly before, or after, a refused read.
      {"hs write 7, c read 25",
       {SMALL_READS, {CALL_WRITE, tolvane_e2e::HS, 7, 0, ENOSPC}, {CALL_READ, "c", 25, 0, EIO}}},
      {"watlev write 8, c read 27",
       {SMALL_READS,
        {CALL_WRITE, tolvane_e2e::WATLEV, 8, 0, ENOSPC},
        {CALL_READ, "c", 27, 0, EIO}}},
      {"tp write 9, c read 22",
       {SMALL_READS, {CALL_WRITE, tolvane_e2e::TP, 9, 0, ENOSPC}, {CALL_READ, "c", 22, 0, EIO}}},
      {"short writes", {{CALL_WRITE, "", 1, 1, 0, 1000}}},
      {"interrupted writes and reads",
       {{CALL_WRITE, "", 1, 3, EINTR}, {CALL_READ, "", 2, 3, EINTR}}},
  };
}

FaultPlan with(FaultPlan plan, const PlannedFault& fault) {
  plan.push_back(fault);
  return plan;
}

TEST(WritingThread, LongStationsStartIt) {
  // A fault without error only counts the calls it matches.
  const PlannedFault count_starts{CALL_START_THREAD, "", 1, 1, 0};
  const auto got = run_with_faults(variants()[0].scenario, {count_starts});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.struck, 1) << "one thread serves every station";

  const Scenario short_station{{{"list", "1\nh\nA 1 1 a\n"}, {"a", "3\nh\n" + records(1, 3)}},
                               "list\n"};
  EXPECT_EQ(run_with_faults(short_station, {count_starts}).struck, 0);
}

TEST(WritingThread, EveryFaultEndsTheRunAsOnOneThread) {
  const PlannedFault refuse_thread{CALL_START_THREAD, "", 1, 1, EAGAIN};
  for (const Variant& variant : variants()) {
    for (const Plan& plan : plans()) {
      SCOPED_TRACE(std::string(variant.name) + ", " + plan.name);
      const auto got = run_with_faults(variant.scenario, plan.faults);
      const auto one_thread = run_with_faults(variant.scenario, with(plan.faults, refuse_thread));
      expect_outcome(got, outcome_of(one_thread));
      EXPECT_TRUE(whole_lines_only(got.hs));
      EXPECT_TRUE(whole_lines_only(got.watlev));
      if (plan.faults.empty() && std::string(variant.name) == "complete") {
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.err, "");
      } else if (!plan.faults.empty() && std::string(plan.name) != "short writes" &&
                 std::string(plan.name) != "interrupted writes and reads") {
        EXPECT_EQ(got.status, 2) << "the planned fault ends the run";
      }
    }
  }
}

// A short station is written on the run's own thread, a few records at a
// time: a write refused for a record is the failure reported even when a
// record read after it, before its lines were written, is bad.
TEST(WritingThread, OnOneThreadAWriteRefusedBeforeABadRecordIsTheFailure) {
  // The hs file's buffer is first written out at its 1261st line; the bad
  // record comes ten records after that line's.
  const auto station = [](const std::string& tail) {
    return Scenario{{{"list", "1\nh\nA 1 1 a\n"}, {"a", "2000\nh\n" + records(1, 1270) + tail}},
                    "list\n"};
  };
  const Scenario good = station(records(1271, 730));
  const Scenario bad = station("r 2011 1 1 1.5 0 0 1 2 3 4\n" + records(1272, 729));
  const FaultPlan refuse_hs{{CALL_WRITE, tolvane_e2e::HS, 1, 0, ENOSPC}};
  const auto expected = run_with_faults(good, refuse_hs);
  EXPECT_EQ(expected.status, 2);
  EXPECT_NE(expected.err.find("No space left on device"), std::string::npos) << expected.err;
  expect_outcome(run_with_faults(bad, refuse_hs), outcome_of(expected));
  // Without the refused write the bad record is the failure.
  const auto read_failure = run_with_faults(bad, {});
  EXPECT_EQ(read_failure.status, 2);
  EXPECT_NE(read_failure.err, expected.err);
}

// A station longer than the ring of batches the run hands over: the run
// finds the ring full and waits until half of it is written. A write refused
// early or late in the station ends the run as on one thread, and without
// one every record is written.
TEST(WritingThread, AStationLongerThanTheRingEndsAsOnOneThread) {
  const Scenario scenario{{{"list", "1\nh\nA 1 1 a\n"}, {"a", "20000\nh\n" + records(1, 20000)}},
                          "list\n"};
  const PlannedFault refuse_thread{CALL_START_THREAD, "", 1, 1, EAGAIN};
  // Writes of at most 512 bytes hold the writing thread up, so that the run
  // fills the ring; each file then takes some 2,000 writes for the station.
  const PlannedFault slow_writes{CALL_WRITE, "", 1, 1, 0, 512};
  const std::vector<Plan> refused_writes = {
      {"no fault", {slow_writes}},
      {"hs refuses its 300th write", {slow_writes, {CALL_WRITE, tolvane_e2e::HS, 300, 0, ENOSPC}}},
      {"tp refuses its 1500th write", {slow_writes, {CALL_WRITE, tolvane_e2e::TP, 1500, 0, EIO}}},
      {"watlev refuses its 1900th write",
       {slow_writes, {CALL_WRITE, tolvane_e2e::WATLEV, 1900, 0, ENOSPC}}},
  };
  for (const Plan& plan : refused_writes) {
    SCOPED_TRACE(plan.name);
    const auto got = run_with_faults(scenario, plan.faults);
    const auto one_thread = run_with_faults(scenario, with(plan.faults, refuse_thread));
    expect_outcome(got, outcome_of(one_thread));
    EXPECT_EQ(got.status, plan.faults.size() == 1 ? 0 : 2);
    EXPECT_TRUE(whole_lines_only(got.tp));
  }
}

TEST(WritingThread, ItsMemoryRefusedLeavesTheRunOnOneThread) {
  // Every allocation of a run that does not end early counted, then each of
  // those made from the first station's count on refused in turn: the one
  // for the thread's batches is given up without a trace, the others end
  // the run as documented.
  const Scenario scenario = variants()[0].scenario;
  const auto clean = run_with_faults(scenario, {});
  ASSERT_EQ(clean.status, 0);
  const int allocations = run_with_faults(scenario, {{CALL_ALLOCATE, "", 1, 1, 0}}).struck;
  int given_up = 0;
  for (int n = 1; n <= allocations; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " refused");
    const auto got = run_with_faults(scenario, {{CALL_ALLOCATE, "", n, 0, ENOMEM}});
    if (got.status == 0) {
      ++given_up;
      expect_outcome(got, outcome_of(clean));
    } else {
      EXPECT_NE(got.err.find("Cannot allocate memory"), std::string::npos) << got.err;
    }
  }
  EXPECT_EQ(given_up, 1);
}

}  // namespace
}  // namespace tolvane_test
