// Helpers shared by the test programs: scratch directories, whole-file reads
// and writes, and running the built tool as a child process.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane_test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool file_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

inline mode_t file_mode(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Where a child's standard output goes.
enum StdoutMode {
  STDOUT_PIPE,         // captured separately from standard error
  STDOUT_WITH_STDERR,  // both into one file, in the order written
  STDOUT_DEV_FULL,     // every write fails with "No space left on device"
  STDOUT_CLOSED_PIPE,  // a pipe whose reading end is already closed
};

struct RunResult {
  std::string out;  // standard output (or both streams, STDOUT_WITH_STDERR)
  std::string err;  // standard error
  int status = -1;  // exit status, or 128 + signal
};

struct RunOptions {
  StdoutMode stdout_mode = STDOUT_PIPE;
  std::vector<std::string> args;
  long address_space_limit = 0;  // bytes; 0 for none
  long file_size_limit = -1;     // bytes; -1 for none
};

// Runs `program` in `dir` with `input` on its standard input.
inline RunResult run_program(const std::string& program, const std::string& dir,
                             const std::string& input, const RunOptions& options = {}) {
  const std::string in_path = dir + "/.stdin";
  const std::string out_path = dir + "/.stdout";
  const std::string err_path = dir + "/.stderr";
  write_file(in_path, input);
  int closed_pipe[2] = {-1, -1};
  if (options.stdout_mode == STDOUT_CLOSED_PIPE) {
    if (::pipe(closed_pipe) != 0) throw std::runtime_error("pipe failed");
    ::close(closed_pipe[0]);  // no reader from the start: every write fails
  }
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = -1;
    switch (options.stdout_mode) {
      case STDOUT_PIPE:
        out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
      case STDOUT_WITH_STDERR:
        out = err;
        break;
      case STDOUT_DEV_FULL:
        out = ::open("/dev/full", O_WRONLY);
        break;
      case STDOUT_CLOSED_PIPE:
        out = closed_pipe[1];
        break;
    }
    if (in < 0 || err < 0 || out < 0) ::_exit(121);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (options.address_space_limit > 0) {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.address_space_limit);
      ::setrlimit(RLIMIT_AS, &limit);
    }
    if (options.file_size_limit >= 0) {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.file_size_limit);
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_IGN);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(122);
  }
  if (closed_pipe[1] >= 0) ::close(closed_pipe[1]);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  RunResult result;
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  if (options.stdout_mode == STDOUT_PIPE) result.out = read_file(out_path);
  result.err = read_file(err_path);
  if (options.stdout_mode == STDOUT_WITH_STDERR) result.out = result.err;
  ::unlink(in_path.c_str());
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return result;
}

// An anchored regular expression that matches exactly `text`, for death tests
// that compare a whole diagnostic.
inline std::string exactly(const std::string& text) {
  std::string pattern = "^";
  for (char c : text) {
    if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// The locus line of a statement on a unit connected to `file`, and the whole
// diagnostic of that statement failing with `message`.
inline std::string locus(int line, int unit, const std::string& file) {
  return "At line " + std::to_string(line) + " of file tolvane (unit = " + std::to_string(unit) +
         ", file = '" + file + "')\n";
}

inline std::string failure(int line, int unit, const std::string& file,
                           const std::string& message) {
  return locus(line, unit, file) + "tolvane runtime error: " + message + "\n";
}

// Runs `program` with `args` in `dir` with its standard output on a
// pseudo-terminal and standard error on /dev/null (where progress lines go),
// with NO_COLOR as given (null: unset); returns what it wrote on the
// terminal. Killed after a minute, like every child of the tests.
inline std::string run_on_terminal(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& dir, const char* no_colour) {
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) throw std::runtime_error("forkpty failed");
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    const int err = ::open("/dev/null", O_WRONLY);
    ::dup2(err, 2);
    if (no_colour != nullptr) {
      ::setenv("NO_COLOR", no_colour, 1);
    } else {
      ::unsetenv("NO_COLOR");
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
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

}  // namespace tolvane_test
