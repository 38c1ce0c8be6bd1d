// Platform calls refused one at a time: each refusal ends the run at its
// statement with its diagnostic and status 2, and leaves every completed line
// in its file. Opens, closes, reads and writes of every file the run uses.
#include <cerrno>
#include <cstring>

#include "fault_run.h"
#include "files/connections.h"

namespace tolvane_test {
namespace {

using tolvane::CALL_CLOSE;
using tolvane::CALL_OPEN;
using tolvane::CALL_READ;
using tolvane::CALL_WRITE;
using namespace tolvane_e2e;

const std::string STATION_B = " B   2.0000000000000000        2.0000000000000000     \r\n";
const std::string RECORD_B = "r 2001 2 2 0 0 0 4 0 5 6\n";
const std::string PROGRESS_A = " Processing station ID:            1 A\r\n";
const std::string PROGRESS_B = " Processing station ID:            2 B\r\n";

// Two stations with a data file each, so that unit 11 is reconnected once.
Scenario two_stations() {
  return {{{"list", "2\nh\nA 1 1 a\nB 2 2 b\n"},
           {"a", "1\nh\n" + RECORD_A},
           {"b", "1\nh\n" + RECORD_B}},
          "list\n"};
}

struct OpenRefusal {
  std::string file;
  int line, unit;
  std::string out;
  std::optional<std::string> hs, tp, watlev;
};

TEST(RefusedCalls, PermissionDeniedOnEachOpen) {
  const std::string heads = HS_HEADER + STATION_A;
  const OpenRefusal cases[] = {
      {"list", 19, 20, PROMPT, std::nullopt, std::nullopt, std::nullopt},
      {HS, 31, 21, PROMPT, std::nullopt, std::nullopt, std::nullopt},
      {TP, 36, 22, PROMPT, HS_HEADER, std::nullopt, std::nullopt},
      {WATLEV, 41, 23, PROMPT, HS_HEADER, TP_HEADER, std::nullopt},
      {"a", 51, 11, PROMPT + PROGRESS_A, HS_HEADER + STATION_A, TP_HEADER + STATION_A,
       WATLEV_HEADER + STATION_A},
      {"b", 51, 11, PROMPT + PROGRESS_A + PROGRESS_B, HS_HEADER + STATION_A + HS_A + STATION_B,
       TP_HEADER + STATION_A + TP_A + STATION_B, WATLEV_HEADER + STATION_A + WATLEV_A + STATION_B},
  };
  for (const OpenRefusal& c : cases) {
    SCOPED_TRACE(c.file);
    const auto got = run_with_faults(two_stations(), {{CALL_OPEN, c.file, 1, 0, EACCES}});
    EXPECT_EQ(got.struck, 1);
    expect_outcome(
        got, {c.out,
              failure(c.line, c.unit, "", "Permission denied trying to open file '" + c.file + "'"),
              2, c.hs, c.tp, c.watlev});
  }
}

TEST(RefusedCalls, CloseRefused) {
  // At the reconnection of unit 11 the unit still shows the file that would
  // not close; at a close statement the platform's text is the message.
  const std::string all_hs = HS_HEADER + STATION_A + HS_A + STATION_B +
                             "  2001     2     2     0     0     0        4.0000\r\n";
  const std::string all_tp = TP_HEADER + STATION_A + TP_A + STATION_B +
                             "  2001     2     2     0     0     0        5.0000\r\n";
  const std::string all_watlev = WATLEV_HEADER + STATION_A + WATLEV_A + STATION_B +
                                 "  2001     2     2     0     0     0        6.0000\r\n";
  struct Case {
    std::string file;
    int error;
    Outcome expected;
  };
  const Case cases[] = {
      {"a",
       EIO,
       {PROMPT + PROGRESS_A + PROGRESS_B,
        failure(51, 11, "a", "Error closing file in OPEN statement"), 2,
        HS_HEADER + STATION_A + HS_A + STATION_B, TP_HEADER + STATION_A + TP_A + STATION_B,
        WATLEV_HEADER + STATION_A + WATLEV_A + STATION_B}},
      {"list",
       EIO,
       {PROMPT, failure(27, 20, "list", "Input/output error"), 2, std::nullopt, std::nullopt,
        std::nullopt}},
      {"b",
       ENOSPC,
       {PROMPT + PROGRESS_A + PROGRESS_B, failure(61, 11, "b", "No space left on device"), 2,
        all_hs, all_tp, all_watlev}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto got = run_with_faults(two_stations(), {{CALL_CLOSE, c.file, 1, 0, c.error}});
    EXPECT_EQ(got.struck, 1);
    expect_outcome(got, c.expected);
  }
}

TEST(RefusedCalls, AReadRefusedAnywhereInARecordIsReportedNeverTakenForTheEnd) {
  // The data file arrives 8 bytes per read:
  //   1 "2\nh\nr 20"  2 "00 1 1 0"  3 " 0 0 1 0"  4 " 2 3\nr 2"
  //   5 "000 1 1 "    6 "0 6 0 4 "  7 "0 5 -0.8"  8 "52\n"
  // Read 8 comes inside the last value of the last record: taken for the end
  // of the data it would turn -0.852 into -0.8 and the run would succeed.
  const Scenario scenario{
      {{"list", "1\nh\nA 1 1 a\n"}, {"a", "2\nh\n" + RECORD_A + "r 2000 1 1 0 6 0 4 0 5 -0.852\n"}},
      "list\n"};
  struct Case {
    int refused_read;
    int line;
    bool first_record_written;
  };
  const Case cases[] = {
      {1, 52, false}, {2, 55, false}, {4, 55, false}, {5, 55, true}, {7, 55, true}, {8, 55, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("read " + std::to_string(c.refused_read) + " refused");
    const auto got = run_with_faults(
        scenario, {{CALL_READ, "a", 1, 1, 0, 8}, {CALL_READ, "a", c.refused_read, 0, EIO}});
    // Every read is limited to 8 bytes, and the refused one is the last made.
    EXPECT_EQ(got.struck, c.refused_read + 1);
    expect_outcome(got, {PROMPT + PROGRESS_A, failure(c.line, 11, "a", "Input/output error"), 2,
                         HS_HEADER + STATION_A + (c.first_record_written ? HS_A : ""),
                         TP_HEADER + STATION_A + (c.first_record_written ? TP_A : ""),
                         WATLEV_HEADER + STATION_A + (c.first_record_written ? WATLEV_A : "")});
  }
}

// Where the writes of one output file fall in a long run, modelled on the
// stream's buffer: a line that does not fit in what is left of it writes the
// buffer out first; the close writes out the rest.
struct OutputFileModel {
  std::string name;
  int unit;
  int station_statement, close_statement;
  std::vector<std::string> lines;   // every line of the complete file
  std::vector<int> statements;      // statement of each line
  std::vector<int> records;         // data record of each line (0: none)
  std::vector<std::size_t> writes;  // line index at which each write is made
};

constexpr int LONG_RUN_RECORDS = 3000;

std::string data_line(int record, int value) {
  char line[64];
  std::snprintf(line, sizeof line, "%6d%6d%6d%6d%6d%6d%14.4f\r\n", 2000, 1, 1, 0, record % 60, 0,
                static_cast<double>(value));
  return line;
}

Scenario long_run() {
  std::string data = std::to_string(LONG_RUN_RECORDS) + "\nh\n";
  for (int j = 1; j <= LONG_RUN_RECORDS; ++j) {
    data += "r 2000 1 1 0 " + std::to_string(j % 60) + " 0 1 0 2 3\n";
  }
  return {{{"list", "1\nh\nA 1 1 a\n"}, {"a", data}}, "list\n"};
}

OutputFileModel model_of(const std::string& name, int unit, const std::string& header, int index) {
  OutputFileModel m{name, unit, 48 + index, 62 + index, {}, {}, {}, {}};
  const int open_statement = 31 + 5 * index;
  std::size_t from = 0;
  for (int k = 1; k <= 3; ++k) {
    const std::size_t end = header.find('\n', from) + 1;
    m.lines.push_back(header.substr(from, end - from));
    m.statements.push_back(open_statement + k);
    m.records.push_back(0);
    from = end;
  }
  m.lines.push_back(STATION_A);
  m.statements.push_back(m.station_statement);
  m.records.push_back(0);
  for (int j = 1; j <= LONG_RUN_RECORDS; ++j) {
    m.lines.push_back(data_line(j, index + 1));
    m.statements.push_back(56 + index);
    m.records.push_back(j);
  }
  std::size_t pending = 0;
  for (std::size_t i = 0; i < m.lines.size(); ++i) {
    if (m.lines[i].size() > tolvane::FILE_BUFFER_SIZE - pending) {
      m.writes.push_back(i);
      pending = 0;
    }
    pending += m.lines[i].size();
  }
  m.writes.push_back(m.lines.size());  // at the close
  return m;
}

std::string first_lines(const OutputFileModel& m, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += m.lines[i];
  return text;
}

// Lines of a file whose statements completed before the statement of line
// `at` in file `failed`: all of an earlier record's, and of the same record
// for the files written before it.
std::size_t lines_before(const OutputFileModel& m, int index, const OutputFileModel& failed,
                         int failed_index, std::size_t at) {
  if (at == failed.lines.size()) return m.lines.size();
  const int record = failed.records[at];
  std::size_t count = 0;
  while (count < m.lines.size() && m.records[count] <= record &&
         !(m.records[count] == record && index >= failed_index)) {
    ++count;
  }
  return count;
}

TEST(RefusedCalls, EachOutputFileRefusesAWriteAtItsFirstWriteMidRunAndAtItsClose) {
  const Scenario scenario = long_run();
  const OutputFileModel models[] = {model_of(HS, 21, HS_HEADER, 0), model_of(TP, 22, TP_HEADER, 1),
                                    model_of(WATLEV, 23, WATLEV_HEADER, 2)};
  ASSERT_EQ(models[0].writes.size(), 3u) << "two writes in the run and one at the close";
  for (const auto& [error, text] :
       {std::pair{ENOSPC, "No space left on device"}, std::pair{EFBIG, "File too large"},
        std::pair{EPIPE, "Broken pipe"}}) {
    for (int f = 0; f < 3; ++f) {
      const OutputFileModel& failed = models[f];
      // Writes 1 and 2 come while records are written, write 3 at the close
      // statement; then the close itself.
      for (int point = 1; point <= 4; ++point) {
        SCOPED_TRACE(failed.name + ": " + text + " at point " + std::to_string(point));
        const bool at_close = point >= 3;
        const std::size_t at =
            at_close ? failed.lines.size() : failed.writes[static_cast<std::size_t>(point - 1)];
        const auto got =
            run_with_faults(scenario, {{point == 4 ? CALL_CLOSE : CALL_WRITE, failed.name,
                                        point == 4 ? 1 : point, 0, error}});
        const int line = at_close ? failed.close_statement : failed.statements[at];
        EXPECT_EQ(got.err, failure(line, failed.unit, failed.name, text));
        EXPECT_EQ(got.status, 2);
        EXPECT_EQ(got.out, PROMPT + PROGRESS_A);
        EXPECT_EQ(got.struck, 1);
        const std::optional<std::string> files[] = {got.hs, got.tp, got.watlev};
        for (int g = 0; g < 3; ++g) {
          SCOPED_TRACE(models[g].name);
          // The refused block is lost; everything written before it stays.
          const std::size_t kept =
              g != f       ? lines_before(models[g], g, failed, f, at)
              : point == 4 ? failed.lines.size()
                           : (point == 1 ? 0 : failed.writes[static_cast<std::size_t>(point - 2)]);
          EXPECT_EQ(files[g], first_lines(models[g], kept));
        }
      }
    }
  }
}

}  // namespace
}  // namespace tolvane_test
