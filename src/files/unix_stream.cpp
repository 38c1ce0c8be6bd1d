#include "unix_stream.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform.h"

namespace tolvane {
namespace detail {
namespace {

// Repeats the platform's write until every byte is taken; the seam restarts
// an interrupted call.
int write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const CallResult written = platform_write(fd, data, length);
    if (written.error != 0) return written.error;
    if (written.value == 0) return EIO;
    data += written.value;
    length -= static_cast<std::size_t>(written.value);
  }
  return 0;
}

// How much of a replaced file is handed to the system between two requests
// to start its write-back.
constexpr int64_t WRITE_BACK_STEP = int64_t{8} << 20;

// Emptying a file that held data makes the file system write the new data
// out when the file is closed, all at once, so that a crash soon after does
// not leave it empty. Asking for that write-back step by step as the file
// grows lets the device work while the run does, not after it. The request
// only hurries what the system does anyway, so its refusal changes nothing.
int write_to_file(UnixStream& s, const char* data, std::size_t length) {
  const int error = write_all(s.fd, data, length);
  if (error != 0 || !s.write_back_as_written) return error;
  s.bytes_written += static_cast<int64_t>(length);
  const int64_t unstarted = s.bytes_written - s.write_back_started;
  if (unstarted >= WRITE_BACK_STEP) {
    (void)platform_start_write_back(s.fd, s.write_back_started, unstarted);
    s.write_back_started = s.bytes_written;
  }
  return 0;
}

}  // namespace

}  // namespace detail

void StreamDeleter::operator()(detail::UnixStream* s) const {
  using detail::UnixStream;
  s->~UnixStream();
  platform_free(s);
}

namespace detail {

StreamHandle stream_from_fd(int fd, bool owns_fd, bool console) {
  void* block = platform_allocate(sizeof(UnixStream));
  if (block == nullptr) os_error("Memory allocation failed", ENOMEM);
  StreamHandle s(new (block) UnixStream());
  s->fd = fd;
  s->owns_fd = owns_fd;
  struct stat info {};
  const bool known = platform_fstat(fd, info) == 0;
  if (known) {
    s->device = info.st_dev;
    s->inode = info.st_ino;
    s->directory = S_ISDIR(info.st_mode);
  }
  if (known && S_ISREG(info.st_mode)) {
    s->file_length = static_cast<int64_t>(info.st_size);  // never a terminal
  } else {
    s->unbuffered = platform_isatty(fd);
  }
  if (!buffer_init(s->buffer, console ? BUFFER_SIZE : FILE_BUFFER_SIZE)) {
    os_error("Memory allocation failed", ENOMEM);
  }
  return s;
}

int stream_flush(UnixStream& s) {
  const std::size_t pending = s.pending;
  s.pending = 0;
  return write_to_file(s, s.buffer.data, pending);
}

int stream_write(UnixStream& s, const char* data, std::size_t length) {
  if (s.unbuffered) return write_all(s.fd, data, length);
  const std::size_t capacity = s.buffer.capacity;
  if (length > capacity - s.pending) {
    if (const int error = stream_flush(s); error != 0) return error;
  }
  if (length > capacity) return write_to_file(s, data, length);
  std::memcpy(s.buffer.data + s.pending, data, length);
  s.pending += length;
  return 0;
}

int stream_close(UnixStream& s) {
  int error = stream_flush(s);
  if (s.owns_fd && s.fd >= 0) {
    // The descriptor is released whatever close reports; the first failure
    // is the one reported.
    const int close_error = platform_close(s.fd);
    if (error == 0) error = close_error;
  }
  s.fd = -1;
  return error;
}

// Every fill asks the descriptor again: a terminal gives more input after an
// end of data, a regular file at its end gives nothing again. A read the
// platform refuses is never taken for the end of the data.
std::size_t stream_fill(const StatementContext& ctx, UnixStream& s) {
  s.read_pos = 0;
  s.read_end = 0;
  std::memset(s.fill_cache, 0, sizeof s.fill_cache);
  const CallResult got = platform_read(s.fd, s.buffer.data, s.buffer.capacity);
  if (got.error != 0) fail_statement(ctx, FAILURE_SYSTEM, nullptr, got.error);
  s.read_end = static_cast<std::size_t>(got.value);
  return s.read_end;
}

}  // namespace detail
}  // namespace tolvane
