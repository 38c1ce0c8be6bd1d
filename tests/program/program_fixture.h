// Helpers for the shell's tests: a fault source planned per test, and
// standard error captured in a file while a part of the shell writes to it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "files/platform.h"
#include "test_support.h"

namespace tolvane::program_test {

using tolvane_test::read_file;
using tolvane_test::TempDir;
using tolvane_test::write_file;

// Whether a call concerns the report's file: the standard streams (0 to 2)
// are left alone, so that a test's messages still reach it.
inline bool on_file(PlatformCall call, int fd) {
  return !((call == CALL_WRITE || call == CALL_CLOSE) && fd <= 2);
}

// Fault sources: every `CALL` refused with `ERROR`; every write cut to
// `LIMIT` bytes; every other `CALL` interrupted.
template <PlatformCall CALL, int ERROR>
CallFault refuse(PlatformCall call, int fd, std::string_view) {
  return call == CALL && on_file(call, fd) ? CallFault{ERROR, SIZE_MAX} : CallFault{};
}
template <std::size_t LIMIT>
CallFault cut_short(PlatformCall call, int fd, std::string_view) {
  return call == CALL_WRITE && on_file(call, fd) ? CallFault{0, LIMIT} : CallFault{};
}
template <PlatformCall CALL>
CallFault interrupt(PlatformCall call, int fd, std::string_view) {
  static unsigned calls = 0;
  if (call != CALL || !on_file(call, fd) || calls++ % 2 == 1) return {};
  return {EINTR, SIZE_MAX};
}

// The fault source set for the object's life.
struct FaultScope {
  explicit FaultScope(FaultSource source) { set_fault_source(source); }
  FaultScope(const FaultScope&) = delete;
  FaultScope& operator=(const FaultScope&) = delete;
  ~FaultScope() { set_fault_source(nullptr); }
};

// The names in `dir`.
inline std::set<std::string> names_in(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Descriptor `fd` (1 or 2) goes to a file for the object's life; text()
// gives what was written there.
struct CapturedStream {
  int fd;
  int saved;
  std::string path;
  CapturedStream(int stream_fd, const std::string& file) : fd(stream_fd), path(file) {
    std::fflush(nullptr);
    saved = ::dup(fd);
    const int to = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(to, fd);
    ::close(to);
  }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  ~CapturedStream() { restore(); }
  void restore() {
    if (saved < 0) return;
    ::dup2(saved, fd);
    ::close(saved);
    saved = -1;
  }
  std::string text() {
    restore();
    return read_file(path);
  }
};

}  // namespace tolvane::program_test
