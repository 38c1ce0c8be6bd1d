#include "line_source.h"

#include <fcntl.h>

#include <cstdio>
#include <cstring>

#include "../files/platform.h"

namespace tolvane::imeds {
namespace {

constexpr std::size_t READ_SIZE = std::size_t{1} << 20;
constexpr std::size_t BUFFER_SIZE = READ_SIZE + MAX_LINE;
// Room behind the bytes held: an LF put just after them ends every search
// for a line's end, and a search may load sixteen bytes from there.
constexpr std::size_t SEARCH_ROOM = 16;
constexpr std::uint64_t PROGRESS_EVERY = std::uint64_t{16} << 20;

SourceStatus fail(LineSource& source, std::uint64_t line, std::string problem) {
  source.problem = std::move(problem);
  source.problem_line = line;
  source.ended = true;
  return SOURCE_FAILED;
}

// Moves the unread bytes to the front and reads more behind them.
bool refill(LineSource& source) {
  const std::size_t held = source.end - source.start;
  std::memmove(source.buffer.get(), source.buffer.get() + source.start, held);
  source.start = 0;
  source.end = held;
  source.buffer[held] = '\n';
  const ReadResult got = source.read_some(source.buffer.get() + held, BUFFER_SIZE - held);
  if (got.count < 0) {
    fail(source, 0, std::string("cannot read: ") + std::strerror(got.error));
    return false;
  }
  if (got.count == 0) {
    source.ended = true;
    return true;
  }
  source.end += static_cast<std::size_t>(got.count);
  source.buffer[source.end] = '\n';
  source.bytes_read += static_cast<std::uint64_t>(got.count);
  if (source.progress && source.bytes_read >= source.next_progress) {
    source.progress(source.bytes_read);
    source.next_progress = source.bytes_read + PROGRESS_EVERY;
  }
  return true;
}

}  // namespace

LineSource::~LineSource() {
  if (fd >= 0) platform_close(fd);
}

void open_byte_source(LineSource& source, ReadSome read_some) {
  source.read_some = std::move(read_some);
  // Left uninitialised but for the LF after the bytes held and the room
  // behind the buffer: a short file touches only the pages it fills.
  source.buffer.reset(new char[BUFFER_SIZE + SEARCH_ROOM]);
  std::memset(source.buffer.get() + BUFFER_SIZE, 0, SEARCH_ROOM);
  source.buffer[0] = '\n';
  source.next_progress = PROGRESS_EVERY;
}

bool open_file_source(LineSource& source, std::string_view path) {
  const CallResult opened = platform_open(path, O_RDONLY | O_CLOEXEC, 0);
  if (opened.value < 0) {
    fail(source, 0, std::string("cannot open: ") + std::strerror(opened.error));
    return false;
  }
  source.fd = static_cast<int>(opened.value);
  const int fd = source.fd;
  // The reader captures the descriptor by value and does not own it; the source's destructor
  // closes it.
  open_byte_source(source, [fd](char* to, std::size_t size) {
    const CallResult got = platform_read(fd, to, size);
    return ReadResult{got.value, got.error};
  });
  return true;
}

namespace detail {

SourceStatus next_line_by_search(LineSource& source, std::string_view& line) {
  if (!source.problem.empty()) return SOURCE_FAILED;
  for (;;) {
    const char* from = source.buffer.get() + source.start;
    const std::size_t held = source.end - source.start;
    const auto* newline = static_cast<const char*>(std::memchr(from, '\n', held));
    std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - from) : held;
    // The limit is on the line's own bytes: the CR of a CR LF is not one
    // (nor a last CR held, which its LF may yet follow).
    const bool cr_last = length > 0 && from[length - 1] == '\r';
    if (length - (cr_last ? 1 : 0) > MAX_LINE) {
      return fail(source, source.line_number + 1,
                  "longer than " + std::to_string(MAX_LINE) + " bytes: not an IMEDS file");
    }
    if (newline == nullptr && !source.ended) {
      if (!refill(source)) return SOURCE_FAILED;
      continue;
    }
    if (newline == nullptr && held == 0) return SOURCE_END;
    source.start += newline != nullptr ? length + 1 : length;
    ++source.line_number;
    const void* nul = std::memchr(from, '\0', length);
    if (nul != nullptr) {
      char text[120];
      std::snprintf(text, sizeof text,
                    "byte 0x00 at column %zu: not a text file, so not an IMEDS file",
                    static_cast<std::size_t>(static_cast<const char*>(nul) - from) + 1);
      return fail(source, source.line_number, text);
    }
    if (length > 0 && from[length - 1] == '\r') --length;
    line = std::string_view(from, length);
    return SOURCE_LINE;
  }
}

}  // namespace detail
}  // namespace tolvane::imeds
