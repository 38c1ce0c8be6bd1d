/*
 * Forks a child that runs the body under the plan and leaves its text and strike count in two
 * files, which the parent reads once the child has exited. Exit status 0 or 3 marks a finished
 * run; a signal or another status keeps the default crash result.
 */
#include "program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <stdexcept>

#include "test_support.h"

namespace tolvane_test {
namespace {

// Raw calls: the seam may be refusing everything by now.
void put(const char* name, const std::string& text) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) ::_exit(121);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put <= 0) ::_exit(122);
    done += static_cast<std::size_t>(put);
  }
  ::close(fd);
}

[[noreturn]] void run_child(const std::string& dir, const FaultPlan& plan,
                            const std::function<std::string()>& body) {
  if (::chdir(dir.c_str()) != 0) ::_exit(120);
  ::signal(SIGALRM, SIG_DFL);
  ::alarm(60);
  install_fault_plan(plan);
  int status = 0;
  std::string text;
  try {
    text = body();
  } catch (const std::bad_alloc&) {
    // The assignment never happened, so .text is written empty.
    status = 3;
  }
  const int struck = faults_struck();
  // Removed before the results are written, since std::to_string may allocate.
  remove_fault_plan();
  put(".struck", std::to_string(struck));
  put(".text", text);
  ::_exit(status);
}

}  // namespace

ProgramRun run_program_part(const std::string& dir, const FaultPlan& plan,
                            const std::function<std::string()>& body) {
  // Runs repeat in one directory; an earlier run's results must not pass for this one's.
  for (const char* name : {".struck", ".text"}) ::unlink((dir + "/" + name).c_str());
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) run_child(dir, plan, body);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  ProgramRun run;
  if (WIFSIGNALED(wait_status)) {
    run.signal = WTERMSIG(wait_status);
    return run;
  }
  const int status = WEXITSTATUS(wait_status);
  if (status != 0 && status != 3) {
    // Negative sets exit codes apart from real signals: a failed chdir exits 120 and shows as
    // -120.
    run.signal = -status;
    return run;
  }
  run.end = status == 0 ? ENDED : MEMORY_REFUSED;
  run.text = read_file(dir + "/.text");
  run.struck = std::stoi(read_file(dir + "/.struck"));
  return run;
}

}  // namespace tolvane_test
