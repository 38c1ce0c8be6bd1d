#include "unix_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolvane {
namespace {

// Repeats the platform's write until every byte is taken, restarting after an
// interrupted call.
bool write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::unique_ptr<UnixStream> stream_from_fd(int fd, bool owns_fd, bool console) {
  auto s = std::make_unique<UnixStream>();
  s->fd = fd;
  s->owns_fd = owns_fd;
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  if (known) {
    s->device = info.st_dev;
    s->inode = info.st_ino;
    s->directory = S_ISDIR(info.st_mode);
  }
  if (known && S_ISREG(info.st_mode)) {
    s->file_length = static_cast<int64_t>(info.st_size);  // never a terminal
  } else {
    s->special_file = true;
    s->unbuffered = ::isatty(fd) == 1;
  }
  if (!buffer_init(s->buffer, console ? BUFFER_SIZE : FILE_BUFFER_SIZE)) {
    os_error("Memory allocation failed");
  }
  return s;
}

bool stream_flush(UnixStream& s) {
  const std::size_t pending = s.pending;
  s.pending = 0;
  return write_all(s.fd, s.buffer.data, pending);
}

bool stream_write(UnixStream& s, const char* data, std::size_t length) {
  if (s.unbuffered) return write_all(s.fd, data, length);
  const std::size_t capacity = s.buffer.capacity;
  if (length > capacity - s.pending && !stream_flush(s)) return false;
  if (length > capacity) return write_all(s.fd, data, length);
  std::memcpy(s.buffer.data + s.pending, data, length);
  s.pending += length;
  return true;
}

bool stream_close(UnixStream& s) {
  bool ok = stream_flush(s);
  int errnum = ok ? 0 : errno;
  if (s.owns_fd && s.fd >= 0) {
    // A failed close has still released the descriptor on this platform.
    if (::close(s.fd) != 0 && ok) {
      ok = false;
      errnum = errno;
    }
  }
  s.fd = -1;
  if (!ok) errno = errnum;
  return ok;
}

std::size_t stream_fill(UnixStream& s) {
  s.read_pos = 0;
  s.read_end = 0;
  if (s.end_seen) return 0;
  for (;;) {
    const ssize_t got = ::read(s.fd, s.buffer.data, s.buffer.capacity);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      s.end_seen = true;
      return 0;
    }
    s.read_end = static_cast<std::size_t>(got);
    return s.read_end;
  }
}

}  // namespace tolvane
