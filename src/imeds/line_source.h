// An IMEDS file as a stream of lines, read in large blocks through the
// platform seam (or from any source of bytes): each line without its LF or
// CR LF, with its number. A text file is all this asks; NUL bytes and lines
// over MAX_LINE bytes mean the file is not IMEDS text.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
inline SourceStatus next_line(LineSource& source, std::string_view& line);

namespace detail {

// next_line for every line: its end sought among the bytes held, more read
// where it is not there, a NUL or a line too long refused. next_line takes
// the usual line itself and hands it the rest.
SourceStatus next_line_by_search(LineSource& source, std::string_view& line);

// The first LF or NUL from `from` on, sixteen bytes at a time; the LF the
// source keeps after the bytes it holds stops the search at the latest.
inline const char* first_line_end_or_nul(const char* from) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  for (;; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const int found =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, zero)));
    if (found != 0) return from + __builtin_ctz(static_cast<unsigned>(found));
  }
#else
  while (*from != '\n' && *from != '\0') ++from;
  return from;
#endif
}

}  // namespace detail

inline SourceStatus next_line(LineSource& source, std::string_view& line) {
  // The usual line: its LF among the bytes held, no NUL before it, not too
  // long.
  if (source.problem.empty()) {
    const char* from = source.buffer.get() + source.start;
    const char* found = detail::first_line_end_or_nul(from);
    const auto length = static_cast<std::size_t>(found - from);
    if (*found == '\n' && length < source.end - source.start && length <= MAX_LINE) {
      source.start += length + 1;
      ++source.line_number;
      const std::size_t kept = length > 0 && from[length - 1] == '\r' ? length - 1 : length;
      line = std::string_view(from, kept);
      return SOURCE_LINE;
    }
  }
  return detail::next_line_by_search(source, line);
}

}  // namespace tolvane::imeds
