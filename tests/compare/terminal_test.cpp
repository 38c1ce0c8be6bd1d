// Pass and fail in colour on a terminal only, and never with NO_COLOR set
// and not empty: the program runs with its standard output on a
// pseudo-terminal.
#include <poll.h>
#include <pty.h>

#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

// What tolvane-compare wrote on the terminal, with NO_COLOR as given (null:
// unset). Killed after a time, like every child of the tests.
std::string run_on_terminal(const std::string& dir, const char* no_colour) {
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) throw std::runtime_error("forkpty failed");
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    if (no_colour != nullptr) {
      ::setenv("NO_COLOR", no_colour, 1);
    } else {
      ::unsetenv("NO_COLOR");
    }
    ::execl(TOLVANE_COMPARE_BINARY, TOLVANE_COMPARE_BINARY, "--tolerance", "0.1", "o", "m",
            static_cast<char*>(nullptr));
    ::_exit(122);
  }
  std::string out;
  char buffer[4096];
  for (int waited_ms = 0; waited_ms < 60000;) {
    pollfd ready{terminal, POLLIN, 0};
    if (::poll(&ready, 1, 100) == 0) {
      waited_ms += 100;
      continue;
    }
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the child has gone
    out.append(buffer, static_cast<std::size_t>(got));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(terminal);
  return out;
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
