// The gap between two values as one rule (scan_gap, gap_of_classes), and the
// whole-line route's own tests of gaps proven equal to it: for every class
// of every byte, and for every gap of up to five separators and long runs of
// blanks around a delimiter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/plain_line.h"

namespace tolvane::detail {
namespace {

// A gap's bytes, then a value, an LF, and the room the line's scans may load.
std::vector<unsigned char> line_of(const std::string& gap) {
  std::vector<unsigned char> bytes(gap.begin(), gap.end());
  for (const char c : std::string("5\n")) bytes.push_back(static_cast<unsigned char>(c));
  bytes.resize(bytes.size() + 32, '\n');
  return bytes;
}

struct Scanned {
  GapOutcome outcome;
  std::size_t end;  // where the gap ends: the byte it ends at
};
Scanned scan(const std::string& gap) {
  const std::vector<unsigned char> bytes = line_of(gap);
  LineSource<false> in{bytes.data() + 1};
  int c = bytes[0];
  const GapOutcome outcome = scan_gap(in, c);
  return {outcome, static_cast<std::size_t>(in.p - bytes.data()) - 1};
}

// The rule as the reader's documentation gives it, case by case.
TEST(GapRule, WhatAGapIs) {
  struct Case {
    const char* gap;
    GapOutcome outcome;
    std::size_t end;
  };
  const Case cases[] = {
      {" ", GAP_VALUE, 1},    {"\t \t", GAP_VALUE, 3}, {",", GAP_VALUE, 1},
      {" ; ", GAP_VALUE, 3},  {"\t,\t", GAP_VALUE, 3}, {",,", GAP_NULL, 1},
      {" , ; ", GAP_NULL, 3}, {";,", GAP_NULL, 1},     {"/", GAP_END, 0},
      {" , /", GAP_END, 3},   {"\n", GAP_END, 0},      {"  \r", GAP_END, 2},
      {", \n", GAP_END, 2},
  };
  for (const Case& c : cases) {
    const Scanned got = scan(c.gap);
    EXPECT_EQ(got.outcome, c.outcome) << '"' << c.gap << '"';
    EXPECT_EQ(got.end, c.end) << '"' << c.gap << '"';
  }
}

// next_value, the whole-line route's reading of a gap (its short gaps by the
// classes' sums), against the rule: the next value where the rule finds one,
// none otherwise.
void expect_next_value_follows_the_rule(const std::string& gap) {
  const std::vector<unsigned char> bytes = line_of(gap);
  const Scanned rule = scan(gap);
  const unsigned char* want = rule.outcome == GAP_VALUE ? bytes.data() + rule.end : nullptr;
  EXPECT_EQ(next_value(bytes.data(), CHAR_CLASS[bytes[0]]), want);
}

std::string shown(const std::string& gap) {
  std::string out;
  for (const char c : gap)
    out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : std::string(1, c);
  return out;
}

TEST(GapRule, TheLineRouteFollowsItForEveryGapOfUpToFiveSeparators) {
  std::vector<std::string> gaps = {""};
  for (int length = 1; length <= 5; ++length) {
    std::vector<std::string> longer;
    for (const std::string& gap : gaps) {
      for (const char c : SEPARATORS) longer.push_back(gap + c);
    }
    gaps = longer;
    for (const std::string& gap : gaps) {
      SCOPED_TRACE(shown(gap));
      expect_next_value_follows_the_rule(gap);
    }
  }
}

// Runs of blanks longer than a block on either side of a delimiter.
TEST(GapRule, TheLineRouteFollowsItOverLongRuns) {
  for (const char* middle : {"", ",", ";", ",,", ", ,", "/", "\n"}) {
    for (std::size_t before = 0; before <= 20; ++before) {
      for (std::size_t after = 0; after <= 20; ++after) {
        const std::string gap =
            std::string(before, before % 3 == 1 ? '\t' : ' ') + middle + std::string(after, ' ');
        if (gap.empty()) continue;
        SCOPED_TRACE(shown(gap));
        expect_next_value_follows_the_rule(gap);
      }
    }
  }
}

#if defined(__SSE2__)
// The sixteen-byte tests of a class, derived from CHAR_CLASS, for every byte.
TEST(GapRule, ClassBitsForEveryByte) {
  for (unsigned b = 0; b < 256; ++b) {
    unsigned char block[16];
    for (unsigned i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(i % 2 == 0 ? b : 'x');
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const CharClass k = CHAR_CLASS[b];
    EXPECT_EQ(class_bits<CC_BLANK>(bytes), k == CC_BLANK ? 0x5555u : 0u) << b;
    EXPECT_EQ(class_bits<CC_DELIMITER>(bytes), k == CC_DELIMITER ? 0x5555u : 0u) << b;
    EXPECT_EQ(class_bits<CC_END>(bytes), k == CC_END ? 0x5555u : 0u) << b;
  }
}

// Where the sixteen-byte search stops in an unquoted text, for every byte:
// at every separator of CHAR_CLASS, at an asterisk (a repeat count's mark)
// and at the control bytes and the blank (up to 32), and nowhere else.
TEST(GapRule, UnquotedTextStopsForEveryByte) {
  for (unsigned b = 0; b < 256; ++b) {
    unsigned char block[16];
    for (unsigned i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(i % 2 == 0 ? b : 'x');
    const bool stops = CHAR_CLASS[b] != CC_VALUE || b == '*' || b <= ' ';
    EXPECT_EQ(unquoted_stop_bits(block), stops ? 0x5555u : 0u) << b;
  }
}
#endif

}  // namespace
}  // namespace tolvane::detail
