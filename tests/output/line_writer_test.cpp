// Free-format lines as the tool writes them: item layout, separators, the
// line end, and the record length on file and console units.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "files/test_interface.h"
#include "output/output.h"
#include "test_support.h"

namespace tolvane {
namespace {

using tolvane_test::exactly;
using tolvane_test::read_file;
using tolvane_test::TempDir;

using Item = std::variant<std::string_view, int32_t, double>;

// Runs one whole statement: begin_write, one write_item per item in order, then end_write. The
// visit picks the write_item overload from the alternative an item holds, so a test must put in
// exactly the type it means, as int32_t{1} does. Text items are only views, so their characters
// have to outlive the call.
void write_line(int32_t unit, int32_t statement_number, const std::vector<Item>& items) {
  WriteStatement st = begin_write(unit, statement_number);
  for (const Item& item : items) std::visit([&](auto value) { write_item(st, value); }, item);
  end_write(st);
}

// Gives each test unit 21 on a file in a temporary directory. TearDown runs before the members are
// destroyed, so the units are closed while `dir` still exists.
class LineWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    init_units();
    path = dir / "hs_NDTolvane_NAVD88.IMEDS";
    open_unit(statement(31, 21), 21, path, STATUS_REPLACE, ACTION_WRITE);
  }
  void TearDown() override { close_units(); }

  // Closes unit 21 and returns what reached its file.
  std::string file_bytes() {
    // A unit can hold output back, which is why the tests can drop what is pending; closing it
    // comes before the file is read.
    close_unit(statement(62, 21), 21);
    return read_file(path);
  }

  // The bytes of one line alone in the file; unit 21 is then open afresh.
  std::string line_alone(const std::vector<Item>& items) {
    // The 33 is only the statement's number and does not show in the bytes.
    write_line(21, 33, items);
    const std::string bytes = file_bytes();
    // Replacing the file drops the line just read, so the next case again compares a whole file
    // with a single line.
    open_unit(statement(31, 21), 21, path, STATUS_REPLACE, ACTION_WRITE);
    return bytes;
  }

  TempDir dir;
  std::string path;
};

// Both texts are 25 columns wide, with 17 significant digits and five blanks at the end; the minus
// sign takes one of the two leading blanks.
const std::string LAT_29_5 = "  29.500000000000000     ";
const std::string LON_81_25 = " -81.250000000000000     ";

// `line` is every byte expected in the file, the closing CR LF included.
struct LineCase {
  const char* name;
  std::vector<Item> items;
  std::string line;
};

const std::vector<LineCase>& line_cases() {
  static const std::vector<LineCase> cases = {
      {"prompt",
       {"Enter the name of the station list."},
       " Enter the name of the station list.\r\n"},
      {"progress of station 1",
       {"Processing station ID: ", int32_t{1}, "ST01"},
       " Processing station ID: " + std::string(11, ' ') + "1 ST01\r\n"},
      {"progress with a blank identifier",
       {"Processing station ID: ", int32_t{12}, ""},
       " Processing station ID: " + std::string(10, ' ') + "12 \r\n"},
      {"header title",
       {"% IMEDS generic format - Significant Wave Height"},
       " % IMEDS generic format - Significant Wave Height\r\n"},
      {"header columns of hs",
       {"% ", "year ", "month ", "day ", "hour ", "min ", "sec ", "hs (m)"},
       " % year month day hour min sec hs (m)\r\n"},
      {"header columns of watlev",
       {"% ", "year ", "month ", "day ", "hour ", "min ", "sec ", "watlev (m)"},
       " % year month day hour min sec watlev (m)\r\n"},
      {"header site", {"ND_Tolvane ", "UTC ", "NAVD88"}, " ND_Tolvane UTC NAVD88\r\n"},
      {"station line", {"ST01", 29.5, -81.25}, " ST01 " + LAT_29_5 + " " + LON_81_25 + "\r\n"},
      {"station line with a blank identifier and zeros",
       {"", 0.0, -0.0},
       "  " + std::string("  0.0000000000000000     ") + " " + " -0.0000000000000000     " +
           "\r\n"},
      {"texts next to numbers",
       {"a", int32_t{5}, "b", int32_t{-7}, 2.0, "c", "d"},
       " a" + std::string(11, ' ') + "5 b" + std::string(10, ' ') + "-7" + std::string(3, ' ') +
           "2.0000000000000000" + std::string(6, ' ') + "cd\r\n"},
      {"integer extremes",
       {int32_t{1}, int32_t{0}, int32_t{-2147483647 - 1}, int32_t{2147483647}},
       std::string(11, ' ') + "1" + std::string(11, ' ') + "0 -2147483648  2147483647\r\n"},
      {"quotes unchanged", {"it's \"quoted\", 'ok'"}, " it's \"quoted\", 'ok'\r\n"},
      {"blanks of adjacent texts kept", {"a ", " b", "", "c"}, " a  bc\r\n"},
      {"empty first item", {"", int32_t{3}}, "  " + std::string(10, ' ') + "3\r\n"},
      {"no items", {}, "\r\n"},
  };
  return cases;
}

TEST_F(LineWriter, WritesEachLine) {
  for (const LineCase& c : line_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(line_alone(c.items), c.line);
  }
}

TEST_F(LineWriter, LinesFollowEachOtherInStatementOrder) {
  write_line(21, 32, {"% IMEDS generic format - Significant Wave Height"});
  write_line(21, 34, {"ND_Tolvane ", "UTC ", "NAVD88"});
  write_line(21, 48, {"ST01", 29.5, -81.25});
  EXPECT_EQ(
      file_bytes(),
      " % IMEDS generic format - Significant Wave Height\r\n ND_Tolvane UTC NAVD88\r\n ST01 " +
          LAT_29_5 + " " + LON_81_25 + "\r\n");
}

TEST_F(LineWriter, LongestStationLineIs173Characters) {
  const std::string id(120, 'X');
  write_line(21, 48, {std::string_view(id), 29.5, -81.25});
  const std::string bytes = file_bytes();
  EXPECT_EQ(bytes, " " + id + " " + LAT_29_5 + " " + LON_81_25 + "\r\n");
  // The leading blank, the identifier and two reals, each after a separator: 1 + 120 + 1 + 25 + 1
  // + 25 = 173. CR LF adds the other 2.
  EXPECT_EQ(bytes.size(), 173u + 2u);
}

// A line exactly as long as the record length fits; one more character ends
// the run, and the line being built never reaches the file.
TEST_F(LineWriter, FileUnitEndsTheRunWhenALineExceedsTheRecordLength) {
  // The leading blank and "abcdefg" make exactly 8, so the first line passes. In the second, the
  // blank and "abc" take 4 and the integer with its separator 12 more, 16 in all.
  files_test_interface::set_max_record_length(*find_unit(21), 8);
  write_line(21, 32, {"abc", "defg"});
  // The fast style forks, so the child inherits the open unit and the lowered limit. The statement
  // number 33 comes back in the message as the line.
  EXPECT_EXIT(write_line(21, 33, {"abc", int32_t{1}}), ::testing::ExitedWithCode(2),
              exactly("At line 33 of file tolvane (unit = 21, file = '" + path +
                      "')\ntolvane runtime error: End of record\n"));
  // After the fork parent and child each hold the first line; kept here, it could reach the file a
  // second time when the unit is closed.
  files_test_interface::drop_pending_output(*find_unit(21));  // the child wrote them out
  EXPECT_EQ(read_file(path), " abcdefg\r\n");
}

// On the console the count of the record length starts afresh and the line
// goes on whole. Runs in a child whose standard output is a file.
TEST_F(LineWriter, ConsoleUnitRenewsTheRecordLength) {
  const std::string console = dir / "console";
  // Standard output is flushed before descriptor 1 is redirected, or text already buffered could
  // land in the console file. The redirection stays in the child. The limit is lowered only after
  // the first line, which has 36 characters.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        const int fd = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        write_line(6, 15, {"Enter the name of the station list."});
        files_test_interface::set_max_record_length(*find_unit(6), 8);
        write_line(6, 47, {"abcdefg", "hijklmn", "op"});
        exit_run(0);
      },
      ::testing::ExitedWithCode(0), exactly(""));
  // The blank and "abcdefg" use up the 8; "hijklmn" and "op" are 9 more, too many for a fresh 8 as
  // well, and still no line end comes between them.
  EXPECT_EQ(read_file(console), " Enter the name of the station list.\r\n abcdefghijklmnop\r\n");
}

}  // namespace
}  // namespace tolvane
