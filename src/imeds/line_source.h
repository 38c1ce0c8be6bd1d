// An IMEDS file as a stream of lines, read in large blocks through the
// platform seam (or from any source of bytes): each line without its LF or
// CR LF, with its number. A text file is all this asks; NUL bytes and lines
// over MAX_LINE bytes mean the file is not IMEDS text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tolvane::imeds {

inline constexpr std::size_t MAX_LINE = 65536;

// Fills at most `size` bytes at `to`: the count (0 at the end), or -1 with
// the platform's error number.
struct ReadResult {
  std::int64_t count = 0;
  int error = 0;
};
using ReadSome = std::function<ReadResult(char* to, std::size_t size)>;

struct LineSource {
  ReadSome read_some;
  int fd = -1;  // a file opened here, closed with the source
  std::unique_ptr<char[]> buffer;
  std::size_t start = 0;  // of the next line
  std::size_t end = 0;    // of the bytes held
  bool ended = false;
  std::uint64_t line_number = 0;  // of the last line handed out
  std::uint64_t bytes_read = 0;
  // Set when the source fails: what happened, and on which line (0: the file).
  std::string problem;
  std::uint64_t problem_line = 0;
  // Called now and then with the bytes read so far.
  std::function<void(std::uint64_t)> progress;
  std::uint64_t next_progress = 0;

  LineSource() = default;
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;
  ~LineSource();
};

enum SourceStatus {
  SOURCE_LINE,
  SOURCE_END,
  SOURCE_FAILED,
};

// Reads `path` through the platform seam. False, with the problem set
// ("cannot open: ..."), when it cannot be opened.
bool open_file_source(LineSource& source, std::string_view path);

// Reads bytes from `read_some`.
void open_byte_source(LineSource& source, ReadSome read_some);

// The next line, valid until the next call.
SourceStatus next_line(LineSource& source, std::string_view& line);

}  // namespace tolvane::imeds
