// Internal to the files subsystem, and to the run for the station table and
// trimmed names: the one seam through which the tool reaches the platform.
// Every descriptor call and every allocation the tool makes itself passes
// here, so that a test can make any of them fail, take part of a transfer or
// be interrupted.
//
// Results carry the platform's error number explicitly; errno is never read
// anywhere else. Interrupted calls are restarted here, except close, which
// has released its descriptor even then and is never repeated.
#pragma once

#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane {

// The kinds of platform call, as a fault source sees them.
enum PlatformCall {
  CALL_OPEN,
  CALL_STAT,
  CALL_FSTAT,
  CALL_READ,
  CALL_WRITE,
  CALL_CLOSE,
  CALL_ISATTY,
  CALL_ALLOCATE,
  CALL_START_THREAD,
  CALL_START_WRITE_BACK,
  CALL_RENAME,
  CALL_UNLINK,
  CALL_LOAD_LIBRARY,
};

// Result of a call that yields a count or a descriptor.
struct CallResult {
  int64_t value;  // bytes moved or the descriptor; -1 when refused
  int error;      // the platform's error number, 0 on success
};

// Opens `path`; a name holding a NUL byte names no file and is refused with
// EINVAL rather than cut short at the NUL.
CallResult platform_open(std::string_view path, int flags, mode_t mode);
// The file's status by name (the same NUL rule) or by descriptor; returns the
// error number, 0 on success.
int platform_stat(std::string_view path, struct stat& info);
int platform_fstat(int fd, struct stat& info);
// One read or write of at most `length` bytes; a short transfer is not an error.
CallResult platform_read(int fd, char* data, std::size_t length);
CallResult platform_write(int fd, const char* data, std::size_t length);
// One read of at most `length` bytes from `offset`, leaving the file's
// position alone; a read as far as the platform and the faults go.
CallResult platform_read_at(int fd, char* data, std::size_t length, int64_t offset);
// Releases the descriptor; returns the error number, 0 on success.
int platform_close(int fd);
bool platform_isatty(int fd);
// Gives the file `from` the name `to`, replacing a file of that name; and
// removes a name. Both return the error number, 0 on success (the NUL rule of
// open holds for both names).
int platform_rename(std::string_view from, std::string_view to);
int platform_unlink(std::string_view path);
// Asks the system to start writing `length` bytes of the file from `offset` to
// its device now, without waiting for them; returns the error number, 0 on
// success or where the platform takes no such request.
int platform_start_write_back(int fd, int64_t offset, int64_t length);

// Runs `routine(argument)` on a thread of its own; returns the error number,
// 0 on success. A caller that is refused does the work itself.
int platform_start_thread(pthread_t& thread, void* (*routine)(void*), void* argument);
void platform_join_thread(pthread_t thread);

// Loads the shared library `name` (a file name the dynamic linker looks up)
// with all its symbols bound now; null when it cannot be, with the reason
// in `problem`. A symbol of a loaded library, or null.
void* platform_load_library(const char* name, std::string& problem);
void* platform_library_symbol(void* library, const char* name);

// Memory: `block` may be null; on refusal the block is unchanged and null is
// returned (the reason is always "Cannot allocate memory").
void* platform_reallocate(void* block, std::size_t bytes);
inline void* platform_allocate(std::size_t bytes) { return platform_reallocate(nullptr, bytes); }
void platform_free(void* block);

// What a fault source makes of one call: refuse it with `error` (EINTR: the
// call is interrupted before it starts; for close, after the descriptor has
// been released), or let it move at most `byte_limit` bytes.
struct CallFault {
  int error = 0;
  std::size_t byte_limit = SIZE_MAX;
};

// Consulted before every platform call when set; `fd` is -1 and `path` empty
// where the call has none. Tests only: the tool never sets one, so its calls
// cost one test of a null pointer each.
using FaultSource = CallFault (*)(PlatformCall call, int fd, std::string_view path);
void set_fault_source(FaultSource source);

// Standard allocator over the seam, for the containers and names the tool
// keeps. Memory refused ends the run with "Memory allocation failed".
template <typename T>
struct PlatformAllocator {
  using value_type = T;
  PlatformAllocator() = default;
  template <typename U>
  PlatformAllocator(const PlatformAllocator<U>&) noexcept {}
  T* allocate(std::size_t n);
  void deallocate(T* block, std::size_t) noexcept { platform_free(block); }
  template <typename U>
  bool operator==(const PlatformAllocator<U>&) const noexcept {
    return true;
  }
  template <typename U>
  bool operator!=(const PlatformAllocator<U>&) const noexcept {
    return false;
  }
};

namespace detail {
[[noreturn]] void allocation_refused();
}

template <typename T>
T* PlatformAllocator<T>::allocate(std::size_t n) {
  if (n > SIZE_MAX / sizeof(T)) detail::allocation_refused();
  void* block = platform_allocate(n * sizeof(T));
  if (block == nullptr) detail::allocation_refused();
  return static_cast<T*>(block);
}

// A name or a trimmed copy of one, held in memory from the seam.
using OwnedText = std::basic_string<char, std::char_traits<char>, PlatformAllocator<char>>;

}  // namespace tolvane
