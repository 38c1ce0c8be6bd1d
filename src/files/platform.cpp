/*
 * Wraps the system calls, thread start, library loading and heap behind functions that hand
 * failures back as values, so callers need not read errno. Most of them first ask `consult`
 * whether a fault is to be injected; an injected error takes the place of the real call, except in
 * `platform_close`. Calls that can be interrupted sit in a loop that starts again on EINTR, real
 * or injected. Calls taking a path first refuse an embedded NUL, then build a `PathText` that
 * lives as long as the loop.
 */
#include "platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diagnostics.h"

namespace tolvane {
namespace {

// Null in the tool; a test's fault plan otherwise.
FaultSource fault_source = nullptr;

// Callers read error 0 as leave to make the real call. The source is asked anew on each attempt,
// so one that injects EINTR has to stop at some point or the retry loops do not end.
CallFault consult(PlatformCall call, int fd, std::string_view path) {
  if (fault_source == nullptr) return CallFault{};
  return fault_source(call, fd, path);
}

// A C string ends at its first NUL, so without this check "a\0b" would reach the platform as "a"
// and act on another file.
bool holds_nul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

// A name with the terminating NUL the platform needs; on the stack when it
// fits, as every name of the tool does.
struct PathText {
  char small[256];
  OwnedText large;
  // Points into this same object when the name is short, so a copied `PathText` would still refer
  // to the original's array; keep it a local.
  const char* text = small;
  explicit PathText(std::string_view path) {
    // Strictly less, to leave room for the NUL: 255 bytes still fit in `small`, 256 go to `large`.
    if (path.size() < sizeof small) {
      std::copy(path.begin(), path.end(), small);
      small[path.size()] = '\0';
    } else {
      large.assign(path.data(), path.size());
      text = large.c_str();
    }
  }
};

}  // namespace

void set_fault_source(FaultSource source) { fault_source = source; }

CallResult platform_open(std::string_view path, int flags, mode_t mode) {
  if (holds_nul(path)) return {-1, EINVAL};
  const PathText c_path(path);
  for (;;) {
    const CallFault fault = consult(CALL_OPEN, -1, path);
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return {-1, fault.error};
    const int fd = ::open(c_path.text, flags, mode);
    if (fd >= 0) return {fd, 0};
    if (errno != EINTR) return {-1, errno};
  }
}

int platform_stat(std::string_view path, struct stat& info) {
  if (holds_nul(path)) return EINVAL;
  const PathText c_path(path);
  for (;;) {
    const CallFault fault = consult(CALL_STAT, -1, path);
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return fault.error;
    if (::stat(c_path.text, &info) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int platform_rename(std::string_view from, std::string_view to) {
  if (holds_nul(from) || holds_nul(to)) return EINVAL;
  const PathText c_from(from);
  const PathText c_to(to);
  for (;;) {
    // Of the two names only the destination is shown to the fault source.
    const CallFault fault = consult(CALL_RENAME, -1, to);
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return fault.error;
    if (::rename(c_from.text, c_to.text) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int platform_unlink(std::string_view path) {
  if (holds_nul(path)) return EINVAL;
  const PathText c_path(path);
  for (;;) {
    const CallFault fault = consult(CALL_UNLINK, -1, path);
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return fault.error;
    if (::unlink(c_path.text) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int platform_fstat(int fd, struct stat& info) {
  for (;;) {
    const CallFault fault = consult(CALL_FSTAT, fd, {});
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return fault.error;
    if (::fstat(fd, &info) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

CallResult platform_read(int fd, char* data, std::size_t length) {
  for (;;) {
    const CallFault fault = consult(CALL_READ, fd, {});
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return {-1, fault.error};
    // The limit forces short reads: a length of 8192 with a limit of 100 asks for 100 bytes. A
    // count below `length` is therefore no sign of the end; 0 is.
    const ssize_t got = ::read(fd, data, std::min(length, fault.byte_limit));
    if (got >= 0) return {got, 0};
    if (errno != EINTR) return {-1, errno};
  }
}

// `pread` leaves the descriptor's own offset alone, so sequential reads are not disturbed. Faults
// come under CALL_READ, as for `platform_read`.
CallResult platform_read_at(int fd, char* data, std::size_t length, int64_t offset) {
  for (;;) {
    const CallFault fault = consult(CALL_READ, fd, {});
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return {-1, fault.error};
    const ssize_t got = ::pread(fd, data, std::min(length, fault.byte_limit), offset);
    if (got >= 0) return {got, 0};
    if (errno != EINTR) return {-1, errno};
  }
}

// May accept fewer bytes than given; the caller must advance and call again, as `write_stderr`
// does.
CallResult platform_write(int fd, const char* data, std::size_t length) {
  for (;;) {
    const CallFault fault = consult(CALL_WRITE, fd, {});
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return {-1, fault.error};
    const ssize_t put = ::write(fd, data, std::min(length, fault.byte_limit));
    if (put >= 0) return {put, 0};
    if (errno != EINTR) return {-1, errno};
  }
}

int platform_start_write_back(int fd, int64_t offset, int64_t length) {
  for (;;) {
    const CallFault fault = consult(CALL_START_WRITE_BACK, fd, {});
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return fault.error;
#ifdef SYNC_FILE_RANGE_WRITE
    // Only starts the write-out and does not wait for it, so 0 does not mean the bytes have
    // reached the device.
    if (::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE) == 0) return 0;
    if (errno != EINTR) return errno;
#else
    (void)fd, (void)offset, (void)length;
    return 0;
#endif
  }
}

// On this platform close releases the descriptor whatever it reports; after
// EINTR nothing is lost, and a second close could release a descriptor that
// another open has since been given. So EINTR is success and close is never
// repeated. An injected failure is reported after the real close for the same
// reason.
int platform_close(int fd) {
  const CallFault fault = consult(CALL_CLOSE, fd, {});
  int error = ::close(fd) == 0 ? 0 : errno;
  if (fault.error != 0) error = fault.error;
  return error == EINTR ? 0 : error;
}

bool platform_isatty(int fd) {
  for (;;) {
    const CallFault fault = consult(CALL_ISATTY, fd, {});
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return false;
    if (::isatty(fd) == 1) return true;
    if (errno != EINTR) return false;
  }
}

int platform_start_thread(pthread_t& thread, void* (*routine)(void*), void* argument) {
  for (;;) {
    const CallFault fault = consult(CALL_START_THREAD, -1, {});
    if (fault.error == EINTR) continue;
    if (fault.error != 0) return fault.error;
    // `pthread_create` returns its error number instead of setting errno, so the result is passed
    // on directly.
    return ::pthread_create(&thread, nullptr, routine, argument);
  }
}

void platform_join_thread(pthread_t thread) { ::pthread_join(thread, nullptr); }

void* platform_load_library(const char* name, std::string& problem) {
  const CallFault fault = consult(CALL_LOAD_LIBRARY, -1, name);
  if (fault.error != 0) {
    problem = std::strerror(fault.error);
    return nullptr;
  }
  void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // `dlerror` clears its message once read, so it is called a single time and the text copied
    // into `problem`.
    const char* reason = ::dlerror();
    problem = reason != nullptr ? reason : "not found";
  }
  return library;
}

void* platform_library_symbol(void* library, const char* name) { return ::dlsym(library, name); }

void* platform_reallocate(void* block, std::size_t bytes) {
  if (consult(CALL_ALLOCATE, -1, {}).error != 0) return nullptr;
  // `realloc` with size 0 may free the block and return null, which would look like refusal, hence
  // at least 1 byte. On a null return the old block is still valid and still the caller's.
  return std::realloc(block, bytes == 0 ? 1 : bytes);
}

// Null is accepted, which the destructor of an empty or moved-from `ByteBuffer` relies on.
void platform_free(void* block) { std::free(block); }

namespace detail {
void allocation_refused() { os_error("Memory allocation failed", ENOMEM); }
}  // namespace detail

}  // namespace tolvane
