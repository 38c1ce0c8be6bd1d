// Colour on a terminal only, and never with NO_COLOR set and not empty: the
// program is run with its standard output on a pseudo-terminal.
#include "check_fixture.h"

namespace tolvane::check_test {
namespace {

TEST(CheckTerminal, ColourOnlyOnATerminalWithoutNoColor) {
  TempDir dir;
  convert_example(dir);
  for (const char* setting : {static_cast<const char*>(nullptr), ""}) {
    const std::string coloured =
        tolvane_test::run_on_terminal(check_binary(), {}, dir.path.string(), setting);
    EXPECT_NE(coloured.find("\x1b[1;31m9 findings\x1b[0m in 3 files"), std::string::npos)
        << coloured;
    EXPECT_NE(coloured.find("\x1b[1;33midentifier-blank\x1b[0m (6)"), std::string::npos);
  }
  const std::string plain =
      tolvane_test::run_on_terminal(check_binary(), {}, dir.path.string(), "1");
  EXPECT_NE(plain.find("9 findings in 3 files"), std::string::npos) << plain;
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
}

// A file's title, site, identifiers and unreadable lines, and a file's name,
// holding ESC, BEL, CR and bytes that are not UTF-8 reach standard output
// and standard error as text, never as the bytes themselves.
TEST(CheckTerminal, FileTextsReachTheTerminalEscaped) {
  TempDir dir;
  write_file(dir / "x.IMEDS",
             " % IMEDS generic \x1b]0;owned\x07"
             "format\r\n"
             " % year month day hour min sec watlev (m)\r\n"
             " Site\x1b[2J UTC NAVD88\r\n"
             " SAV\x1b[31m02   30.000000000000000       -81.000000000000000     \r\n" +
                 data_line(2024, 9, 26, 0, 0, 0, "1.0000") + "bad\rline \xff\xfe\r\n");
  const ProgramRun run =
      run_bounded(check_binary(), {"x.IMEDS", "gone\x1b[1m.IMEDS"}, dir.path.string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tolvane-check: gone\\x1b[1m.IMEDS: cannot open: No such file or directory\n");
  EXPECT_EQ(
      run.out,
      "x.IMEDS  IMEDS generic \\x1b]0;owned\\x07format  (1 station, 1 data line)\n"
      "  site Site\\x1b[2J  time zone UTC  datum NAVD88\n"
      "  station        latitude  longitude  records                first                 last"
      "  step  gaps     min     max  NaN  inf  ***\n"
      "  SAV\\x1b[31m02        30        -81        1  2024-09-26T00:00:00  2024-09-26T00:00:00"
      "     -     0  1.0000  1.0000    0    0    0\n"
      "\n"
      "5 findings in 1 file, 1 file not read\n"
      "\n"
      "unreadable-line (1): " +
          std::string(check::finding_consequence(check::FINDING_UNREADABLE_LINE)) +
          "\n"
          "  x.IMEDS:6 [SAV\\x1b[31m02] neither a station line nor a data line: "
          "'bad\\x0dline \\xff\\xfe'\n"
          "\n"
          "control-byte (4 in 2 runs): " +
          std::string(check::finding_consequence(check::FINDING_CONTROL_BYTE)) +
          "\n"
          "  x.IMEDS:1 byte 0x1B at column 18\n"
          "  x.IMEDS:3-4 byte 0x1B at column 6 (the first of 2 in a row)\n"
          "  x.IMEDS:6 [SAV\\x1b[31m02] byte 0x0D at column 4\n");
}

}  // namespace
}  // namespace tolvane::check_test
