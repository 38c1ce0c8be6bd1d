// Colour on a terminal only, and never with NO_COLOR: the program is run with
// its standard output on a pseudo-terminal.
#include <pty.h>

#include "check_fixture.h"

namespace tolvane::check_test {
namespace {

// Runs tolvane-check in `dir` with standard output on a terminal; returns what
// it wrote there. Killed after a time, like every child of the tests.
std::string run_on_terminal(const std::string& dir, bool no_colour) {
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) throw std::runtime_error("forkpty failed");
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    const int err = ::open("/dev/null", O_WRONLY);
    ::dup2(err, 2);  // the progress line belongs to standard error: not wanted here
    if (no_colour) {
      ::setenv("NO_COLOR", "1", 1);
    } else {
      ::unsetenv("NO_COLOR");
    }
    const std::string program = check_binary();
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(122);
  }
  std::string out;
  char buffer[4096];
  for (int waited_ms = 0; waited_ms < 60000;) {
    pollfd ready{terminal, POLLIN, 0};
    const int polled = ::poll(&ready, 1, 100);
    if (polled == 0) {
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

TEST(CheckTerminal, ColourOnlyOnATerminalWithoutNoColor) {
  TempDir dir;
  convert_example(dir);
  const std::string coloured = run_on_terminal(dir.path.string(), false);
  EXPECT_NE(coloured.find("\x1b[1;31m9 findings\x1b[0m in 3 files"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[1;33midentifier-blank\x1b[0m (6)"), std::string::npos);
  const std::string plain = run_on_terminal(dir.path.string(), true);
  EXPECT_NE(plain.find("9 findings in 3 files"), std::string::npos) << plain;
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace tolvane::check_test
