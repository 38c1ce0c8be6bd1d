// What the tool does when the platform refuses it something, and on input at
// the edges of what a file can hold. Either it converts, or it stops with its
// one diagnostic and leaves every completed line in its file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "run_fixture.h"

namespace tolvane_e2e {
namespace {

std::string repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Stations S001 ... Snnn, each with one record in the shared file "d".
std::map<std::string, std::string> many_stations(int count) {
  std::string list = std::to_string(count) + "\nh\n";
  std::string data;
  for (int i = 1; i <= count; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "S%03d", i);
    list += std::string(id) + " 1 1 d\n";
    data += "1\nh\n" + RECORD_A;
  }
  return {{"list", list}, {"d", data}};
}

std::string station_line(int i) {
  char id[16];  // room for any int, so the format can never be cut short
  std::snprintf(id, sizeof id, "S%03d", i);
  return " " + std::string(id) + "   1.0000000000000000        1.0000000000000000     \r\n";
}

std::string progress_line(int i) {
  char line[64];
  std::snprintf(line, sizeof line, " Processing station ID:  %11d S%03d\r\n", i, i);
  return line;
}

TEST(Faults, ConsoleOutputRefusedAtTheEndOfACompletedRunIsReported) {
  for (const auto mode : {tolvane_test::STDOUT_DEV_FULL, tolvane_test::STDOUT_CLOSED_PIPE}) {
    Scenario scenario{{{"list", "1\nh\nA 1 1 a\n"}, {"a", "1\nh\n" + RECORD_A}}, "list\n"};
    scenario.options.stdout_mode = mode;
    const std::string reason =
        mode == tolvane_test::STDOUT_DEV_FULL ? "No space left on device" : "Broken pipe";
    expect_run(scenario,
               {"", "tolvane runtime error: " + reason + "\n", 2, HS_HEADER + STATION_A + HS_A,
                TP_HEADER + STATION_A + TP_A, WATLEV_HEADER + STATION_A + WATLEV_A});
  }
}

TEST(Faults, ConsoleOutputRefusedMidRunStopsAtTheProgressLineThatFilledTheBuffer) {
  // The prompt (38 bytes) and 189 progress lines of 43 bytes fill the 8192-byte
  // console buffer; writing it out for the 190th line fails.
  Scenario scenario{many_stations(200), "list\n"};
  scenario.options.stdout_mode = tolvane_test::STDOUT_DEV_FULL;
  std::string hs = HS_HEADER, tp = TP_HEADER, watlev = WATLEV_HEADER;
  for (int i = 1; i <= 189; ++i) {
    hs += station_line(i) + HS_A;
    tp += station_line(i) + TP_A;
    watlev += station_line(i) + WATLEV_A;
  }
  ASSERT_EQ((PROMPT + progress_line(1)).size(), 38u + 43u);
  expect_run(scenario,
             {"", failure(47, 6, "stdout", "No space left on device"), 2, hs, tp, watlev});
}

TEST(Faults, ConsoleLinesBeyondOneBufferReachARedirectedFileInOrder) {
  std::string out = PROMPT, hs = HS_HEADER, tp = TP_HEADER, watlev = WATLEV_HEADER;
  for (int i = 1; i <= 300; ++i) {
    out += progress_line(i);
    hs += station_line(i) + HS_A;
    tp += station_line(i) + TP_A;
    watlev += station_line(i) + WATLEV_A;
  }
  expect_run({many_stations(300), "list\n"}, {out, "", 0, hs, tp, watlev});
}

TEST(Faults, AnOutputFileThatCannotBeWrittenMidRunLeavesTheOthersComplete) {
  // hs goes to a device that takes nothing; enough records to fill any buffer.
  const int records = 40000;
  Scenario scenario{{{"list", "1\nh\nA 1 1 a\n"},
                     {"a", std::to_string(records) + "\nh\n" + repeat(RECORD_A, records)}},
                    "list\n"};
  tolvane_test::TempDir dir;
  put_files(dir, scenario.files);
  ASSERT_EQ(::symlink("/dev/full", (dir / HS).c_str()), 0);
  const auto got = tolvane_test::run_program(TOLVANE_BINARY, dir.path.string(), scenario.input);
  EXPECT_EQ(got.err, failure(56, 21, HS, "No space left on device"));
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(got.out, PROMPT + " Processing station ID:            1 A\r\n");
  // tp and watlev hold the same whole number of data lines: those of every
  // record before the one whose hs line failed.
  const std::string tp = tolvane_test::read_file(dir / TP);
  const std::string watlev = tolvane_test::read_file(dir / WATLEV);
  const std::size_t head = (TP_HEADER + STATION_A).size();
  ASSERT_GE(tp.size(), head);
  const std::size_t lines = (tp.size() - head) / TP_A.size();
  EXPECT_GT(lines, 0u);
  EXPECT_LT(lines, static_cast<std::size_t>(records));
  EXPECT_EQ(tp, TP_HEADER + STATION_A + repeat(TP_A, static_cast<int>(lines)));
  EXPECT_EQ(watlev, WATLEV_HEADER + STATION_A + repeat(WATLEV_A, static_cast<int>(lines)));
}

TEST(Faults, AFileSizeLimitIsAWriteFailureNotASilentTruncation) {
  Scenario scenario{{{"list", "1\nh\nA 1 1 a\n"}, {"a", "1\nh\n" + RECORD_A}}, "list\n"};
  // Room for the header lines but not for the station line: the platform
  // takes the first 120 bytes of each file and refuses the rest. (The limit
  // holds for the captured console files too; they stay below it.)
  scenario.options.file_size_limit = 120;
  expect_run(scenario,
             {PROMPT + " Processing station ID:            1 A\r\n",
              failure(62, 21, HS, "File too large"), 2, (HS_HEADER + STATION_A).substr(0, 120),
              (TP_HEADER + STATION_A).substr(0, 120), (WATLEV_HEADER + STATION_A).substr(0, 120)});
}

TEST(Faults, MemoryRefusedForTheStationTableIsTheTwoLineMemoryFailure) {
#ifdef TOLVANE_SANITIZED
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#endif
  Scenario scenario{{{"list", "17895697\nh\n"}}, "list\n"};
  scenario.options.address_space_limit = 256L << 20;
  expect_run(scenario, {PROMPT, "Operating system error: Cannot allocate memory\nOut of memory\n",
                        1, std::nullopt, std::nullopt, std::nullopt});
}

TEST(Faults, UnusualBytesPassThroughAsOrdinaryCharacters) {
  // A NUL and bytes above 127 inside names and texts, a lone CR as a
  // separator, and no line end after the last record.
  const std::string id = std::string("St\xC3\xA5tion\x01") + '\0' + "X";
  const std::string list = "1\nh\n'" + id + "' 1\r1 'd\xE9j\xE0'\n";
  const std::string record = std::string("'") + '\0' + "\xFF' 2000 1 1 0 0 0 1 0 2 3";
  const std::string line = " " + id + "   1.0000000000000000        1.0000000000000000     \r\n";
  expect_run({{{"list", list}, {"d\xE9j\xE0", "1\nh\n" + record}}, "list\n"},
             {PROMPT + " Processing station ID:            1 " + id + "\r\n", "", 0,
              HS_HEADER + line + HS_A, TP_HEADER + line + TP_A, WATLEV_HEADER + line + WATLEV_A});
}

TEST(Faults, LineEndsOfCarriageReturnsAloneAreSeparatorsNotLines) {
  // Without a line feed, skipping the rest of the count's line runs into the
  // end of the data.
  expect_run(
      {{{"list", "1\nh\nA 1 1 a\n"}, {"a", "1\rh\r" + RECORD_A.substr(0, 24) + "\r"}}, "list\n"},
      {PROMPT + " Processing station ID:            1 A\r\n", failure(52, 11, "a", "End of file"),
       2, HS_HEADER + STATION_A, TP_HEADER + STATION_A, WATLEV_HEADER + STATION_A});
}

TEST(Faults, ValuesOfSeveralMegabytes) {
  // An identifier of 3 MB keeps its first 120 characters; a real of 3 MB of
  // digits is too large for binary64 and one of 3 MB of leading zeros is zero.
  const std::string huge_id(3 << 20, 'I');
  const std::string big = "1" + std::string(3 << 20, '0');
  const std::string tiny = "0." + std::string(3 << 20, '0') + "1";
  const std::string list = "1\nh\n" + huge_id + " 1 1 a\n";
  const std::string data = "1\nh\nr 2000 1 1 0 0 0 " + big + " 0 -" + big + " " + tiny + "\n";
  const std::string id = std::string(120, 'I');
  const std::string line = " " + id + "   1.0000000000000000        1.0000000000000000     \r\n";
  const std::string time = "  2000     1     1     0     0     0";
  expect_run({{{"list", list}, {"a", data}}, "list\n"},
             {PROMPT + " Processing station ID:            1 " + id + "\r\n", "", 0,
              HS_HEADER + line + time + "     +Infinity\r\n",
              TP_HEADER + line + time + "     -Infinity\r\n",
              WATLEV_HEADER + line + time + "        0.0000\r\n"});
}

TEST(Faults, NamesAreCutToOneHundredAndTwentyCharacters) {
  // The typed list name and the second station's file name are 200
  // characters; only their first 120 count, so both name 120-character files
  // and the second station reads on in the first one's file.
  const std::string list_name(120, 'l');
  const std::string data_name(120, 'd');
  const std::string list =
      "2\nh\nA 1 1 " + data_name + "\nA 1 1 " + data_name + std::string(80, 'e') + "\n";
  const std::string data = "1\nh\n" + RECORD_A + "1\nh\nr 2001 2 2 0 0 0 4 0 5 6\n";
  expect_run({{{list_name, list}, {data_name, data}}, list_name + std::string(80, 'x') + "\n"},
             {PROMPT + " Processing station ID:            1 A\r\n" +
                  " Processing station ID:            2 A\r\n",
              "", 0,
              HS_HEADER + STATION_A + HS_A + STATION_A +
                  "  2001     2     2     0     0     0        4.0000\r\n",
              TP_HEADER + STATION_A + TP_A + STATION_A +
                  "  2001     2     2     0     0     0        5.0000\r\n",
              WATLEV_HEADER + STATION_A + WATLEV_A + STATION_A +
                  "  2001     2     2     0     0     0        6.0000\r\n"});
}

// Opt-in (TOLVANE_LONG_TESTS): writes and reads a data file of 2.2 GB whose
// records lie beyond the 2 GiB offset.
TEST(Faults, ADataFileBeyondTwoGibibytes) {
#ifndef TOLVANE_LONG_TESTS
  GTEST_SKIP() << "long test; configure with -DTOLVANE_LONG_TESTS=ON";
#endif
  tolvane_test::TempDir dir;
  put_files(dir, {{"list", "1\nh\nA 1 1 a\n"}});
  {
    std::ofstream out(dir / "a", std::ios::binary);
    out << "2\n";
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 2200; ++i) out << chunk;  // one heading line of 2.2 GB
    out << "\n" << RECORD_A << "r 2000 1 1 0 6 0 4 0 5 6\n";
    ASSERT_TRUE(out.good());
  }
  const auto got = tolvane_test::run_program(TOLVANE_BINARY, dir.path.string(), "list\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(
      tolvane_test::read_file(dir / HS),
      HS_HEADER + STATION_A + HS_A + "  2000     1     1     0     6     0        4.0000\r\n");
}

}  // namespace
}  // namespace tolvane_e2e
