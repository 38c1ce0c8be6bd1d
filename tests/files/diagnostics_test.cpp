// The diagnostic lines, exit statuses and what the exit path leaves behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "files/connections.h"
#include "files/diagnostics.h"
#include "test_support.h"
#include "units_fixture.h"

namespace tolvane {
namespace {

using tolvane_test::exactly;
using tolvane_test::read_file;
using tolvane_test::TempDir;

using Diagnostics = UnitsTest;

// Writes one record holding exactly the bytes of text, through begin, extend and emit in that
// order. No line ending is added, so callers put the CR LF in text themselves. The unit must
// already be open, because the result of find_unit is dereferenced without a test.
void emit(int32_t line, int32_t unit, const std::string& text) {
  Connection& c = *find_unit(unit);
  record_begin(c);
  std::memcpy(record_extend(statement(line, unit), c, text.size()), text.data(), text.size());
  record_emit(statement(line, unit), c);
}

TEST_F(Diagnostics, TheLocusLineHasThreeForms) {
  // The six blanks after the name must not reach the diagnostic: the first case expects the file
  // name without them.
  open_unit(statement(19, 20), 20, dir / "list" + "      ", STATUS_REPLACE, ACTION_WRITE);
  const std::string list = dir / "list";
  struct Case {
    StatementContext ctx;
    std::string locus;
  };
  // Unit 20 is open, so its file is named. Unit 11 is not opened here and shows its number alone,
  // while zero and negative units lose the whole parenthesis.
  const Case cases[] = {
      {statement(20, 20), "At line 20 of file tolvane (unit = 20, file = '" + list + "')\n"},
      {statement(52, 11), "At line 52 of file tolvane (unit = 11)\n"},
      {statement(7, 0), "At line 7 of file tolvane\n"},
      {statement(7, -3), "At line 7 of file tolvane\n"},
  };
  for (const Case& c : cases) {
    // Each death test runs in a child process, so ending the run there leaves unit 20 open here
    // for the next case.
    EXPECT_EXIT(fail_statement(c.ctx, FAILURE_END_OF_FILE, nullptr), ::testing::ExitedWithCode(2),
                exactly(c.locus + "tolvane runtime error: End of file\n"));
  }
}

TEST_F(Diagnostics, EachKindHasItsText) {
  // No open is needed for this locus, since init_units in SetUp has already connected unit 5 to
  // stdin.
  const std::string locus = "At line 16 of file tolvane (unit = 5, file = 'stdin')\n";
  EXPECT_EXIT(fail_statement(statement(16, 5), FAILURE_ALREADY_OPEN, nullptr),
              ::testing::ExitedWithCode(2),
              exactly(locus + "tolvane runtime error: File already opened in another unit\n"));
  // Here the text passed by the caller is the message; the null in the case above leaves it to the
  // failure kind.
  EXPECT_EXIT(
      fail_statement(statement(16, 5), FAILURE_BAD_VALUE, "Bad integer for item 1 in list input"),
      ::testing::ExitedWithCode(2),
      exactly(locus + "tolvane runtime error: Bad integer for item 1 in list input\n"));
  // With FAILURE_SYSTEM and no text, the message comes from the error number in the last argument,
  // here ENOSPC.
  EXPECT_EXIT(fail_statement(statement(16, 5), FAILURE_SYSTEM, nullptr, ENOSPC),
              ::testing::ExitedWithCode(2),
              exactly(locus + "tolvane runtime error: No space left on device\n"));
}

TEST_F(Diagnostics, MemoryFailureIsTwoLinesWithStatusOne) {
  EXPECT_EXIT(os_error("Out of memory", ENOMEM), ::testing::ExitedWithCode(1),
              exactly("Operating system error: Cannot allocate memory\nOut of memory\n"));
}

TEST_F(Diagnostics, RuntimeErrorIsTheMessageLineAlone) {
  EXPECT_EXIT(fail_without_locus("Attempt to allocate negative amount of memory. Possible integer "
                                 "overflow"),
              ::testing::ExitedWithCode(2),
              exactly("tolvane runtime error: Attempt to allocate negative amount of memory. "
                      "Possible integer overflow\n"));
}

TEST_F(Diagnostics, ASecondFailureWhileReportingEndsWithStatusFourAndNothingMore) {
  // The comma operator puts both calls in the same child process, so the guard is already entered
  // when the failure starts, and it stays unentered in the test process.
  EXPECT_EXIT((enter_failure_guard(), fail_without_locus("never shown")),
              ::testing::ExitedWithCode(4), exactly(""));
}

TEST_F(Diagnostics, TheExitPathKeepsCompletedRecordsAndDropsTheOneBeingBuilt) {
  open_unit(statement(31, 21), 21, dir / "hs", STATUS_REPLACE, ACTION_WRITE);
  emit(32, 21, "complete\r\n");
  Connection& c = *find_unit(21);
  // This record is begun and extended but never passed to record_emit, so it is still unfinished
  // when the statement fails.
  record_begin(c);
  std::memcpy(record_extend(statement(33, 21), c, 7), "partial", 7);
  EXPECT_EXIT(fail_statement(statement(33, 21), FAILURE_END_OF_FILE, nullptr),
              ::testing::ExitedWithCode(2), "");
  // The file is read before TearDown closes the unit in this process, so that close cannot be what
  // supplied the bytes.
  EXPECT_EQ(read_file(dir / "hs"), "complete\r\n");
}

TEST_F(Diagnostics, AWriteRefusedInTheExitPathOfACompletedRunIsReported) {
  // Opening /dev/full succeeds but writing to it fails with ENOSPC, so the refusal appears only
  // once buffered output is written out. The second unit shows that one refused write does not
  // keep the others from being saved.
  open_unit(statement(31, 21), 21, "/dev/full", STATUS_REPLACE, ACTION_WRITE);
  open_unit(statement(36, 22), 22, dir / "tp", STATUS_REPLACE, ACTION_WRITE);
  emit(32, 21, "lost\r\n");
  emit(37, 22, "kept\r\n");
  EXPECT_EXIT(exit_run(0), ::testing::ExitedWithCode(2),
              exactly("tolvane runtime error: No space left on device\n"));
  EXPECT_EQ(read_file(dir / "tp"), "kept\r\n");
}

TEST_F(Diagnostics, AWriteRefusedInTheExitPathAfterADiagnosticIsNotReportedAgain) {
  open_unit(statement(31, 21), 21, "/dev/full", STATUS_REPLACE, ACTION_WRITE);
  emit(32, 21, "lost\r\n");
  // The status is 2 with or without a second report, so the exact text is what proves that the
  // refused write adds no line.
  EXPECT_EXIT(fail_statement(statement(52, 21), FAILURE_END_OF_FILE, nullptr),
              ::testing::ExitedWithCode(2),
              exactly("At line 52 of file tolvane (unit = 21, file = '/dev/full')\n"
                      "tolvane runtime error: End of file\n"));
}

}  // namespace
}  // namespace tolvane
