// Fuzz target of the whole conversion run. The input holds up to four parts
// separated by "#~": the console answer, the station list "list" and two data
// files "a" and "b", written into a scratch directory where the run works.
// Whatever the bytes, the run must end with status 0, 1 or 2, say nothing on
// a success and one diagnostic on a failure, and leave output files made of
// whole CR LF lines, in step with each other.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/connections.h"
#include "files/diagnostics.h"
#include "run/run.h"
#include "run_ended.h"

namespace {

const char* const OUTPUT_NAMES[] = {"hs_NDTolvane_NAVD88.IMEDS", "tp_NDTolvane_NAVD88.IMEDS",
                                    "watlev_NDTolvane_NAVD88.IMEDS"};

std::vector<std::string_view> split_parts(std::string_view input) {
  std::vector<std::string_view> parts;
  while (parts.size() < 3) {
    const std::size_t at = input.find("#~");
    if (at == std::string_view::npos) break;
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + 2);
  }
  parts.push_back(input);
  while (parts.size() < 4) parts.push_back({});
  return parts;
}

// Names come from the answer and the list only. Keeping every slash followed
// by a separator (or by nothing) keeps every name inside the scratch
// directory, away from devices that never end or never answer.
bool names_stay_here(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '/' || i + 1 == text.size()) continue;
    const char next = text[i + 1];
    if (next != ' ' && next != '\t' && next != ',' && next != ';' && next != '/') return false;
  }
  return true;
}

// A count of a million stations or more would only measure the allocator.
bool counts_stay_small(std::string_view list) {
  int run = 0;
  for (const char c : list) {
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    if (run >= 6) return false;
  }
  return true;
}

void put_file(const char* name, std::string_view bytes) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

std::string file_bytes(int fd) {
  std::string bytes;
  char chunk[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<std::size_t>(n));
  return bytes;
}

// Lines of an output file, or -1 when it is missing. Aborts on a file that
// ends inside a line or holds a line end other than CR LF.
long whole_lines(const char* name) {
  const int fd = ::open(name, O_RDONLY);
  if (fd < 0) return -1;
  const std::string bytes = file_bytes(fd);
  ::close(fd);
  long lines = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    if (i == 0 || bytes[i - 1] != '\r') std::abort();
    ++lines;
  }
  if (!bytes.empty() && bytes.back() != '\n') std::abort();
  return lines;
}

void check_outcome(int status, const std::string& diagnostic) {
  if (status != 0 && status != 1 && status != 2) std::abort();
  if ((status == 0) != diagnostic.empty()) std::abort();
  if (status == 2 && diagnostic.find("tolvane runtime error: ") == std::string::npos) std::abort();
  if (!diagnostic.empty() && diagnostic.back() != '\n') std::abort();
  const long hs = whole_lines(OUTPUT_NAMES[0]);
  const long tp = whole_lines(OUTPUT_NAMES[1]);
  const long watlev = whole_lines(OUTPUT_NAMES[2]);
  if (status == 0 && (hs < 3 || hs != tp || tp != watlev)) std::abort();
  // A run that stops between the three lines of one record leaves the later
  // files one line behind, never ahead.
  if (tp >= 0 && !(hs >= tp && tp >= hs - 1)) std::abort();
  if (watlev >= 0 && !(tp >= watlev && watlev >= tp - 1)) std::abort();
}

// The scratch directory the run works in, and the fuzzer's own, which it
// needs back for its corpus and any crash file.
std::string scratch;
int home = -1;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/tolvane-run-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) std::abort();
  scratch = pattern;
  home = ::open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0) std::abort();
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      split_parts(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!names_stay_here(parts[0]) || !names_stay_here(parts[1]) || !counts_stay_small(parts[1])) {
    return -1;  // not worth keeping in the corpus
  }
  if (::chdir(scratch.c_str()) != 0) std::abort();
  for (const char* name : OUTPUT_NAMES) ::unlink(name);
  put_file("list", parts[1]);
  put_file("a", parts[2]);
  put_file("b", parts[3]);
  put_file(".answer", parts[0]);

  // The run talks to descriptors 0, 1 and 2: give it the answer, a sink and
  // a capture, and put the fuzzer's own back afterwards.
  const int saved[3] = {::dup(0), ::dup(1), ::dup(2)};
  const int answer = ::open(".answer", O_RDONLY);
  const int sink = ::open("/dev/null", O_WRONLY);
  const int capture = ::memfd_create("diagnostic", 0);
  ::dup2(answer, 0);
  ::dup2(sink, 1);
  ::dup2(capture, 2);

  int status = -1;
  fuzz_support::end_runs_by_throwing();
  tolvane::reset_failure_guard();
  try {
    tolvane::init_units();
    tolvane::conversion_run();
    tolvane::exit_run(0);
  } catch (const fuzz_support::RunEnded& ended) {
    status = ended.status;
  }
  const std::string diagnostic = file_bytes(capture);
  for (int fd = 0; fd < 3; ++fd) {
    ::dup2(saved[fd], fd);
    ::close(saved[fd]);
  }
  ::close(answer);
  ::close(sink);
  ::close(capture);
  check_outcome(status, diagnostic);
  if (::fchdir(home) != 0) std::abort();
  return 0;
}
