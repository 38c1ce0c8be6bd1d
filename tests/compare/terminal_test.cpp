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

}  // namespace
}  // namespace tolvane::compare_test
