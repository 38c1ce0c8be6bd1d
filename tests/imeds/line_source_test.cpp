// Lines as the line source hands them out, whatever pieces the bytes come
// in: LF and CR LF ends, empty lines, a last line without its end, and the
// NUL byte and the overlong line that end the reading, at the line where
// they are and with the same words wherever a piece ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imeds/line_source.h"

namespace tolvane::imeds {
namespace {

// Cuts a text held in memory into pieces, feeds them to a LineSource through a callback, and
// gathers what next_line yields into a Reading. Lines and their numbers are gathered until a
// status other than SOURCE_LINE comes; that status and the source's problem are then kept beside
// them. The test reads each text afresh with several piece sizes and compares every part of the
// Reading, so a result that depends on where a piece ends shows as a difference.
struct Reading {
  std::vector<std::string> lines;
  std::vector<std::uint64_t> numbers;
  SourceStatus last = SOURCE_LINE;
  std::string problem;
  std::uint64_t problem_line = 0;
};

// Reads `bytes` handed over at most `piece` at a time.
Reading read_in_pieces(const std::string& bytes, std::size_t piece) {
  LineSource source;
  std::size_t at = 0;
  open_byte_source(source, [&](char* to, std::size_t size) {
    // The smallest of the piece wanted, the room offered and the bytes left. With pieces of 7 and
    // room for them, the first case hands over "a b\r\n\nc" first, ending inside the third line.
    // Once all is handed over the count is 0, which tells the source that the bytes have ended.
    const std::size_t count = std::min({piece, size, bytes.size() - at});
    bytes.copy(to, count, at);
    at += count;
    return ReadResult{static_cast<std::int64_t>(count), 0};
  });
  Reading reading;
  std::string_view line;
  while ((reading.last = next_line(source, line)) == SOURCE_LINE) {
    // Makes a string of the viewed bytes, so the lines kept do not depend on the source, which is
    // gone when this function returns.
    reading.lines.emplace_back(line);
    reading.numbers.push_back(source.line_number);
  }
  reading.problem = source.problem;
  reading.problem_line = source.problem_line;
  return reading;
}

TEST(LineSource, LinesAreTheSameWhateverPiecesTheBytesComeIn) {
  using namespace std::string_literals;
  // One byte over the limit, to stand against the cases of exactly MAX_LINE bytes.
  const std::string long_line(MAX_LINE + 1, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    SourceStatus last;
    std::string problem;
    // 0 where nothing fails; otherwise the line the source stopped at, one past the last line in
    // `lines`.
    std::uint64_t problem_line;
  };
  // A NUL inside a text needs the s suffix, since a string made from a plain literal would stop
  // there. Only one CR just before the LF, or at the very end of the bytes, is dropped: "z\r\r\n"
  // gives "z\r".
  const std::vector<Case> cases = {
      {"LF and CR LF ends, empty lines",
       "a b\r\n\nccc\n\r\n  2024     9    26     0     6     0        1.1100\r\nend",
       {"a b", "", "ccc", "", "  2024     9    26     0     6     0        1.1100", "end"},
       SOURCE_END,
       "",
       0},
      {"a CR alone stays in its line", "x\ry\nz\r\r\n", {"x\ry", "z\r"}, SOURCE_END, "", 0},
      {"no bytes", "", {}, SOURCE_END, "", 0},
      {"a NUL byte after two lines",
       "one\ntwo\nthr\0e\nfour\n"s,
       {"one", "two"},
       SOURCE_FAILED,
       "byte 0x00 at column 4: not a text file, so not an IMEDS file",
       3},
      {"a NUL byte in a last line without its end",
       "one\n\0"s,
       {"one"},
       SOURCE_FAILED,
       "byte 0x00 at column 1: not a text file, so not an IMEDS file",
       2},
      {"a line of the longest length",
       "a\n" + std::string(MAX_LINE, 'y') + "\nb\n",
       {"a", std::string(MAX_LINE, 'y'), "b"},
       SOURCE_END,
       "",
       0},
      {"a line longer than that",
       "a\n" + long_line + "\nb\n",
       {"a"},
       SOURCE_FAILED,
       "longer than 65536 bytes: not an IMEDS file",
       2},
      {"the longest line, its CR not counted",
       "a\r\n" + std::string(MAX_LINE, 'y') + "\r\nb\r\n",
       {"a", std::string(MAX_LINE, 'y'), "b"},
       SOURCE_END,
       "",
       0},
      {"the longest line as the last, with a CR and no LF",
       "a\r\n" + std::string(MAX_LINE, 'y') + "\r",
       {"a", std::string(MAX_LINE, 'y')},
       SOURCE_END,
       "",
       0},
      {"one byte longer, with CR LF",
       "a\r\n" + long_line + "\r\nb\r\n",
       {"a"},
       SOURCE_FAILED,
       "longer than 65536 bytes: not an IMEDS file",
       2},
      {"a CR that ends no line counts",
       "a\n" + std::string(MAX_LINE, 'y') + "\rz\n",
       {"a"},
       SOURCE_FAILED,
       "longer than 65536 bytes: not an IMEDS file",
       2},
  };
  for (const Case& c : cases) {
    // Long lines in small pieces only: each piece moves the line held.
    const std::vector<std::size_t> pieces =
        c.bytes.size() > 1000 ? std::vector<std::size_t>{4093, std::size_t{1} << 20}
                              : std::vector<std::size_t>{1, 2, 3, 7, 16, 17, 4093};
    for (const std::size_t piece : pieces) {
      const Reading r = read_in_pieces(c.bytes, piece);
      EXPECT_EQ(r.lines, c.lines) << c.name << ", pieces of " << piece;
      // Numbers start at 1 and count empty lines too, so five lines must carry 1 to 5. A line that
      // fails is not handed out and has no number here.
      std::vector<std::uint64_t> numbers(c.lines.size());
      for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = i + 1;
      EXPECT_EQ(r.numbers, numbers) << c.name << ", pieces of " << piece;
      EXPECT_EQ(r.last, c.last) << c.name << ", pieces of " << piece;
      EXPECT_EQ(r.problem, c.problem) << c.name << ", pieces of " << piece;
      EXPECT_EQ(r.problem_line, c.problem_line) << c.name << ", pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace tolvane::imeds
