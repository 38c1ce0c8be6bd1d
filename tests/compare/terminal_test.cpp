// Pass and fail in colour on a terminal only, and never with NO_COLOR set
// and not empty: the program runs with its standard output on a
// pseudo-terminal.
#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

std::string run_on_terminal(const std::string& dir, const char* no_colour) {
  return tolvane_test::run_on_terminal(TOLVANE_COMPARE_BINARY, {"--tolerance", "0.1", "o", "m"},
                                       dir, no_colour);
}

TEST(CompareTerminal, ColourOnlyOnATerminalWithoutNoColor) {
  TempDir dir;
  write_file(dir / "o", HEADER + station_line("GOOD") + record(0, "1.0") + station_line("BAD") +
                            record(0, "1.0"));
  write_file(dir / "m", HEADER + station_line("GOOD") + record(0, "1.05") + station_line("BAD") +
                            record(0, "1.5"));
  for (const char* setting : {static_cast<const char*>(nullptr), ""}) {
    const std::string coloured = run_on_terminal(dir.path.string(), setting);
    EXPECT_NE(coloured.find("\x1b[32mpass\x1b[0m"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\x1b[1;31mFAIL\x1b[0m"), std::string::npos) << coloured;
  }
  const std::string plain = run_on_terminal(dir.path.string(), "1");
  EXPECT_NE(plain.find("  pass"), std::string::npos) << plain;
  EXPECT_NE(plain.find("  FAIL"), std::string::npos) << plain;
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
}

// Identifiers and file names holding ESC, BEL, CR, a C1 control or bytes
// that are not UTF-8 reach standard output and standard error as text.
TEST(CompareTerminal, FileTextsReachTheTerminalEscaped) {
  TempDir dir;
  const std::string observed_name = "o\x1b[1m.IMEDS";
  write_file(dir / observed_name, HEADER + station_line("S\x1b[31mX\a\r") + record(0, "1.0000") +
                                      record(6, "1.5000") + station_line("U\xc2\x9b", 30, -70) +
                                      record(0, "1.0000"));
  write_file(dir / "m.IMEDS", HEADER + station_line("S\x1b[31mX\a\r") + record(0, "1.2500") +
                                  record(6, "1.5000") + station_line("V\xff", 40, -70) +
                                  record(0, "1.0000"));
  const tolvane_test::RunResult run = run_compare(dir, {observed_name, "m.IMEDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Errors 0.25 and 0: bias 0.125, rmse sqrt(0.0625 / 2), crmse 0.125 over a mean of 1.25.
  EXPECT_EQ(run.out,
            "m.IMEDS against o\\x1b[1m.IMEDS\n"
            "station           n  cover%      bias      rmse       r      si     cf   pof   nof"
            "  mdpo h  mdno h  pass\n"
            "S\\x1b[31mX\\x07\\x0d         2  100.0    0.1250    0.1768  1.0000  0.1000      -"
            "     -     -      -      -  -\n"
            "all               2  100.0    0.1250    0.1768  1.0000  0.1000      -     -     -"
            "      -      -  -\n"
            "unpaired observed stations (1):\n"
            "  U\\xc2\\x9b\n"
            "unpaired model stations (1):\n"
            "  V\\xff\n");
  const tolvane_test::RunResult missing = run_compare(dir, {observed_name, "gone\a"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "tolvane-compare: gone\\x07: cannot open: No such file or directory\n");
}

}  // namespace
}  // namespace tolvane::compare_test
