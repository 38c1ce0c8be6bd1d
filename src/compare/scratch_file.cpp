/*
 * Gives the caller a private temporary file and moves whole buffers to and from it.
 * open_scratch_file hands over a descriptor the caller then owns, write_all continues from the
 * file's current position, and read_all_at reads from a given offset. These three return an errno
 * value, so 0 means the whole request was done.
 */
#include "scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <cstdlib>

#include "../files/platform.h"

namespace tolvane::compare::detail {

std::string scratch_directory() {
  const char* set = std::getenv("TMPDIR");
  return set != nullptr && *set != '\0' ? std::string(set) : std::string("/tmp");
}

int open_scratch_file(const std::string& directory, int& fd) {
  const CallResult opened =
      platform_open(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (opened.value >= 0) {
    fd = static_cast<int>(opened.value);
    return 0;
  }
  // These two errors say that O_TMPFILE is not supported here. Any other, such as a missing
  // directory, would stop a named file as well and goes straight back.
  if (opened.error != EOPNOTSUPP && opened.error != EISDIR) return opened.error;
  // A file system without unnamed files: a named one, made only if no file
  // has the name and removed at once, through the seam like every call.
  static std::atomic<unsigned> made{0};
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The counter changes the name on each attempt and between threads, the process number between
    // processes. O_EXCL settles what still collides.
    const unsigned long tag = static_cast<unsigned long>(now.tv_nsec) ^
                              (static_cast<unsigned long>(getpid()) << 20) ^ (made++ * 2654435761u);
    const std::string name = directory + "/tolvane-compare-" + std::to_string(tag);
    const CallResult named =
        platform_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (named.value < 0) {
      if (named.error == EEXIST) continue;
      return named.error;
    }
    fd = static_cast<int>(named.value);
    platform_unlink(name);  // a name left behind costs nothing but the name
    return 0;
  }
  return EEXIST;
}

int write_all(int fd, const void* data, std::size_t length) {
  const char* at = static_cast<const char*>(data);
  while (length > 0) {
    const CallResult put = platform_write(fd, at, length);
    if (put.value < 0) return put.error;
    // A write that takes nothing would repeat this loop forever, so it ends as a full disk.
    if (put.value == 0) return ENOSPC;
    at += put.value;
    length -= static_cast<std::size_t>(put.value);
  }
  return 0;
}

int read_all_at(int fd, void* data, std::size_t length, std::uint64_t offset) {
  char* at = static_cast<char*>(data);
  while (length > 0) {
    const CallResult got = platform_read_at(fd, at, length, static_cast<int64_t>(offset));
    if (got.value < 0) return got.error;
    if (got.value == 0) return EIO;
    at += got.value;
    offset += static_cast<std::uint64_t>(got.value);
    length -= static_cast<std::size_t>(got.value);
  }
  return 0;
}

}  // namespace tolvane::compare::detail
