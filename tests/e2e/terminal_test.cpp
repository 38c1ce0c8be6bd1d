// Standard input on a terminal: the end of input typed on an empty line
// (Ctrl-D) is delivered once as a line end, and the next read asks the
// terminal again; only a second end of input ends the run. The tool runs on
// a pseudo-terminal; every wait is bounded, and a tool that does not end in
// time is killed and the test fails.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "run_fixture.h"

namespace tolvane_e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto TIME_BOUND = std::chrono::seconds(20);
const std::string END_OF_INPUT = "\x04";  // the terminal's end-of-file character

struct TerminalRun {
  std::string screen;  // what the tool wrote on the terminal
  std::string err;
  int status = -1;
  bool in_time = false;
};

// Reads from the terminal's master side until `wanted` has appeared (or, with
// an empty `wanted`, until the tool's side is closed), or the deadline.
bool read_screen(int master, std::string& screen, const std::string& wanted,
                 Clock::time_point deadline) {
  while (wanted.empty() || screen.find(wanted) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[512];
    const ssize_t n = ::read(master, chunk, sizeof chunk);
    if (n <= 0) return wanted.empty();  // EIO: the tool's side is closed
    screen.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

// Starts the tool in `dir` with standard input and output on a fresh
// pseudo-terminal (no echo, no output translation), waits for the prompt,
// types `typed`, and collects the run.
TerminalRun run_on_terminal(const tolvane_test::TempDir& dir, const std::string& typed) {
  TerminalRun run;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return run;
  }
  const std::string slave_name = ::ptsname(master);
  const std::string err_path = dir / ".stderr";
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const int slave = ::open(slave_name.c_str(), O_RDWR);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (slave < 0 || err < 0 || ::chdir(dir.path.c_str()) != 0) ::_exit(121);
    termios mode{};
    ::tcgetattr(slave, &mode);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    ::tcsetattr(slave, TCSANOW, &mode);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(err, 2);
    ::close(master);
    ::alarm(30);  // whatever the parent does, the tool does not outlive this
    ::execl(TOLVANE_BINARY, TOLVANE_BINARY, static_cast<char*>(nullptr));
    ::_exit(122);
  }
  const auto deadline = Clock::now() + TIME_BOUND;
  run.in_time = read_screen(master, run.screen, PROMPT, deadline) &&
                ::write(master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size()) &&
                read_screen(master, run.screen, "", deadline);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, WNOHANG) == 0) {
    if (!run.in_time || Clock::now() > deadline) {
      run.in_time = false;
      ::kill(child, SIGKILL);
      ::waitpid(child, &wait_status, 0);
      break;
    }
    ::usleep(10000);
  }
  ::close(master);
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  run.err = tolvane_test::read_file(err_path);
  return run;
}

const std::string STATION_A = " A   1.0000000000000000        1.0000000000000000     \r\n";
const std::string RECORD_A = "r 2000 1 1 0 0 0 1 0 2 3\n";
const std::string PROGRESS_A = " Processing station ID:            1 A\r\n";

TEST(Terminal, EndOfInputOnAnEmptyLineIsALineEndAndTheTerminalIsAskedAgain) {
  tolvane_test::TempDir dir;
  put_files(dir, {{"list", "1\nh\nA 1 1 a\n"}, {"a", "1\nh\n" + RECORD_A}});
  const TerminalRun run = run_on_terminal(dir, END_OF_INPUT + "list\n");
  ASSERT_TRUE(run.in_time) << "the tool did not end in time; screen: " << run.screen;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.screen, PROMPT + PROGRESS_A);
  EXPECT_EQ(tolvane_test::read_file(dir / HS),
            HS_HEADER + STATION_A + "  2000     1     1     0     0     0        1.0000\r\n");
}

TEST(Terminal, ASecondEndOfInputEndsTheRun) {
  tolvane_test::TempDir dir;
  const TerminalRun run = run_on_terminal(dir, END_OF_INPUT + "  \n" + END_OF_INPUT);
  ASSERT_TRUE(run.in_time) << "the tool did not end in time; screen: " << run.screen;
  EXPECT_EQ(run.err, failure(16, 5, "stdin", "End of file"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.screen, PROMPT);
}

}  // namespace
}  // namespace tolvane_e2e
