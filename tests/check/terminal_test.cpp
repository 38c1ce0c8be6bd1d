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

}  // namespace
}  // namespace tolvane::check_test
