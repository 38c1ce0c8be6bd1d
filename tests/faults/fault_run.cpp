/*
 * Forks a child that runs the whole conversion under a fault plan, then gathers what it left into
 * one result that tests compare with an expected outcome or another run. Apart from the input pipe
 * and the wait status, the two processes communicate through files in a scratch directory. The
 * parent reads them after the child has ended and while the directory object is still in scope.
 */
#include "fault_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "files/connections.h"
#include "files/diagnostics.h"
#include "run/run.h"

namespace tolvane_test {
namespace {

// The child's exit path has closed every connection when this runs; it
// leaves the count of struck calls for the parent and ends the child at once.
void end_child(int status) {
  const int fd = ::open(".struck", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    const std::string count = std::to_string(faults_struck());
    // A count that cannot be written turns the status into 125, so the test sees an unexpected
    // status.
    if (::write(fd, count.data(), count.size()) < 0) status = 125;
    ::close(fd);
  }
  ::_exit(status);
}

[[noreturn]] void run_child(const std::string& dir, int in, const FaultPlan& plan) {
  // The change of directory comes first because .stdout, .stderr, .struck and the scenario's files
  // are named relative to it. 120 and 121 mark a failed set-up, apart from the 0 and 2 that tests
  // expect of a run.
  if (::chdir(dir.c_str()) != 0) ::_exit(120);
  const int out = ::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out < 0 || err < 0) ::_exit(121);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  ::close(in);
  ::close(out);
  ::close(err);
  ::signal(SIGALRM, SIG_DFL);
  ::alarm(60);
  install_fault_plan(plan);
  tolvane::set_failure_hook(end_child);
  tolvane::init_units();
  tolvane::conversion_run();
  tolvane::exit_run(0);
}

std::string read_or_empty(const std::string& path) {
  return file_exists(path) ? read_file(path) : std::string();
}

}  // namespace

FaultRunResult run_with_faults(const tolvane_e2e::Scenario& scenario, const FaultPlan& plan) {
  TempDir dir;
  tolvane_e2e::put_files(dir, scenario.files);
  // Standard input is a pipe holding the whole answer, as when an operator
  // pipes it in; the console streams are then not regular files, so the
  // run asks whether they are terminals.
  int input[2];
  if (::pipe(input) != 0) throw std::runtime_error("pipe failed");
  // Nothing reads the pipe yet, so an answer beyond its capacity would block this write for good;
  // the limit of 4096 bytes prevents that.
  if (scenario.input.size() > 4096 ||
      ::write(input[1], scenario.input.data(), scenario.input.size()) !=
          static_cast<ssize_t>(scenario.input.size())) {
    throw std::runtime_error("answer does not fit the pipe");
  }
  ::close(input[1]);
  // The write end is closed before the fork, so the child inherits no copy of it and meets end of
  // file after the answer.
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) run_child(dir.path.string(), input[0], plan);
  ::close(input[0]);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  FaultRunResult result;
  // A child killed by its alarm, signal 14 on Linux, shows as 128 + 14 = 142.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  result.out = read_or_empty(dir / ".stdout");
  result.err = read_or_empty(dir / ".stderr");
  result.hs = tolvane_e2e::file_or_nothing(dir / tolvane_e2e::HS);
  result.tp = tolvane_e2e::file_or_nothing(dir / tolvane_e2e::TP);
  result.watlev = tolvane_e2e::file_or_nothing(dir / tolvane_e2e::WATLEV);
  const std::string struck = read_or_empty(dir / ".struck");
  // -1 means that no count was left, as when a signal killed the child; 0 means that no call was
  // struck.
  result.struck = struck.empty() ? -1 : std::stoi(struck);
  return result;
}

void expect_outcome(const FaultRunResult& got, const tolvane_e2e::Outcome& expected) {
  EXPECT_EQ(got.out, expected.out);
  EXPECT_EQ(got.err, expected.err);
  EXPECT_EQ(got.status, expected.status);
  EXPECT_EQ(got.hs, expected.hs);
  EXPECT_EQ(got.tp, expected.tp);
  EXPECT_EQ(got.watlev, expected.watlev);
}

tolvane_e2e::Outcome outcome_of(const FaultRunResult& run) {
  return {run.out, run.err, run.status, run.hs, run.tp, run.watlev};
}

tolvane_e2e::Scenario bundled_example() {
  const std::string top = TOLVANE_SOURCE_DIR "/examples/";
  tolvane_e2e::Scenario scenario;
  scenario.files["stations.txt"] = read_file(top + "stations.txt");
  for (const char* name : {"data/jax01.dat", "data/savannah.dat", "data/chs04.dat"}) {
    scenario.files[name] = read_file(top + name);
  }
  scenario.input = "stations.txt\n";
  return scenario;
}

::testing::AssertionResult whole_lines_only(const std::optional<std::string>& file) {
  if (!file || file->empty()) return ::testing::AssertionSuccess();
  const std::string& bytes = *file;
  if (bytes.back() != '\n') return ::testing::AssertionFailure() << "ends inside a line";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // For the bytes a, CR, LF, b, LF the failure names byte 4; the LF at byte 2 has its CR.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      return ::testing::AssertionFailure() << "a line end without CR at byte " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tolvane_test
