// The plainest data lines are read at once; every other line by columns or
// by words. Both readings must tell every line alike: here the plain lines
// of each writer's layout, each changed byte by byte, cut and lengthened,
// are read both ways and compared whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imeds/body_line.h"
#include "imeds/plain_record_line.h"

namespace tolvane::imeds {
namespace {

// The plain lines of the layouts in use, every one read at once.
const std::vector<std::string> PLAIN_COLUMNS = {
    "  2024     9    26     0     6     0        1.1100",
    "  2011     1     1    23    59    59       -0.1857",
    "  1999    12    31     0     0     0       -0.0000",
    "  9999    12    31    23    59    59123456789.0001",
    "999999999999999999999999999999999999-12345678.9999",
    "     1     1     1     0     0     0        0.0000",
};
const std::vector<std::string> PLAIN_WORDS = {
    "2011 1 1 0 0 0 -0.1857",
    "2011\t1\t1\t0\t0\t0\t2.605",
    "2015    07    01    00    00    00    2.605",
    "   2015 7 1 0 6 0 3.25   ",
    " \t2015 \t 7  1\t\t0 6 0 -3  \t",
    "2015 7 1 0 6 0 .5",
    "2015 7 1 0 6 0 -5.",
    "2015 7 1 0 6 0 -0",
    "-2015 -7 -1 -0 -6 0 123456789012345",
    "999999999999999999 1 1 0 0 0 0.00000000000001",
    "2015 7 1 0 6 0 1234567.12345678",
    "1 1 1 0 0 0 5",                                   // shorter than sixteen bytes
    "2015 7 1 0 6 0 5",                                // sixteen
    std::string(41, ' ') + "2015 07 01 00 06 00 1.5",  // 64
    std::string(42, ' ') + "2015 07 01 00 06 00 1.5",  // 65
    "12345678 1 1 0 0 0 -1234567.87654321",
    "123456789 1 1 0 0 0 -1.5",  // a time word of nine digits
};

// Bytes a line may hold where a plain one holds another.
const char SUBSTITUTES[] = {' ', '\t', '0', '7', '-', '+', '.', '*', 'e', 'N', 'x', '\x01', '\x7f'};

// `fast` has read the lines before, as a file's reading has.
void expect_read_alike(const std::string& line, BodyLine& fast) {
  std::vector<std::string_view> words;
  BodyLine general;
  read_body_line(line, fast, words);
  detail::read_body_line_by_words(line, general, words);
  ASSERT_EQ(fast.kind, general.kind) << "'" << line << "'";
  EXPECT_EQ(fast.in_columns, general.in_columns) << "'" << line << "'";
  EXPECT_EQ(fast.has_tab, general.has_tab) << "'" << line << "'";
  EXPECT_EQ(fast.control_column, general.control_column) << "'" << line << "'";
  EXPECT_EQ(fast.unreadable, general.unreadable) << "'" << line << "'";
  if (fast.kind == LINE_STATION) {
    EXPECT_EQ(fast.station.identifier, general.station.identifier) << "'" << line << "'";
  }
  if (fast.kind != LINE_RECORD) return;
  const Record& a = fast.record;
  const Record& b = general.record;
  EXPECT_EQ(a.asterisk_fields, b.asterisk_fields) << "'" << line << "'";
  for (int field = 0; field < TIME_FIELD_COUNT; ++field) {
    // A field of asterisks has no number.
    if ((b.asterisk_fields & (1u << field)) != 0) continue;
    const auto k = static_cast<std::size_t>(field);
    EXPECT_EQ(a.time[k], b.time[k]) << "'" << line << "', " << field_name(field);
  }
  EXPECT_EQ(a.shape, b.shape) << "'" << line << "'";
  if (a.shape == VALUE_FINITE) {
    // Bit for bit: a negative zero is not a zero.
    std::uint64_t bits_a = 0, bits_b = 0;
    std::memcpy(&bits_a, &a.value, sizeof bits_a);
    std::memcpy(&bits_b, &b.value, sizeof bits_b);
    EXPECT_EQ(bits_a, bits_b) << "'" << line << "': " << a.value << " against " << b.value;
  }
  EXPECT_EQ(a.value_text.data(), b.value_text.data()) << "'" << line << "'";
  EXPECT_EQ(a.value_text, b.value_text) << "'" << line << "'";
}

// Every line one byte away from `line`: each byte changed to each substitute
// or left out, one byte put in at each place, and the line cut at each.
std::vector<std::string> neighbours(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    for (const char c : SUBSTITUTES) {
      if (i < line.size() && line[i] != c) {
        std::string changed = line;
        changed[i] = c;
        out.push_back(changed);
      }
      out.push_back(line.substr(0, i) + c + line.substr(i));
    }
    if (i < line.size()) out.push_back(line.substr(0, i) + line.substr(i + 1));
    out.push_back(line.substr(0, i));
  }
  return out;
}

TEST(PlainRecordLines, ThePlainLinesOfEachLayoutAreReadAtOnce) {
  Record record;
  detail::FieldMemo memo;
  for (const std::string& line : PLAIN_COLUMNS) {
    EXPECT_TRUE(detail::read_plain_columns(line, record, memo)) << "'" << line << "'";
  }
  for (const std::string& line : PLAIN_WORDS) {
    bool has_tab = false;
    EXPECT_TRUE(detail::read_plain_words(line, record, has_tab, memo)) << "'" << line << "'";
  }
}

TEST(PlainRecordLines, EveryLineNearAPlainOneIsReadAsByWords) {
  std::vector<std::string> plain = PLAIN_COLUMNS;
  plain.insert(plain.end(), PLAIN_WORDS.begin(), PLAIN_WORDS.end());
  // Each line after the plain one, and after the line before it, so that
  // both fields as they were and fields just changed are read.
  BodyLine after_plain;
  BodyLine after_near;
  for (const std::string& line : plain) {
    for (const std::string& near : neighbours(line)) {
      expect_read_alike(line, after_plain);
      expect_read_alike(near, after_plain);
      expect_read_alike(near, after_near);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(PlainRecordLines, AStationsLinesInTurnAreReadAsByWords) {
  // Hourly, then every 6 minutes, across a day, a month and a year, in
  // columns, with single blanks, and zero-padded four blanks apart.
  for (int layout = 0; layout < 3; ++layout) {
    BodyLine body;
    char text[80];
    for (const int step : {3600, 360}) {
      for (int i = 0; i < 3000; ++i) {
        const int seconds = 23 * 3600 + i * step;
        const int day = 31 + seconds / 86400;
        const int f[6] = {day > 31 ? 2012 : 2011, day > 31 ? 1 : 12, day > 31 ? day - 31 : 31,
                          seconds / 3600 % 24,    seconds / 60 % 60, 0};
        const double value = (i % 7 - 3) * 0.0371;
        if (layout == 0) {
          std::snprintf(text, sizeof text, "%6d%6d%6d%6d%6d%6d%14.4f", f[0], f[1], f[2], f[3], f[4],
                        f[5], value);
        } else if (layout == 1) {
          std::snprintf(text, sizeof text, "%d %d %d %d %d %d %.4f", f[0], f[1], f[2], f[3], f[4],
                        f[5], value);
        } else {
          std::snprintf(text, sizeof text, "%04d    %02d    %02d    %02d    %02d    %02d    %.3f",
                        f[0], f[1], f[2], f[3], f[4], f[5], value);
        }
        expect_read_alike(text, body);
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST(PlainRecordLines, WordsTooLongForTheirExactReadingAreReadAsByWords) {
  const char* lines[] = {
      "9999999999999999999 1 1 0 0 0 1.5",                   // 19 digits: beyond 18
      "99999999999999999999 1 1 0 0 0 1.5",                  // beyond 64 bits
      "2015 7 1 0 6 0 1234567890123456",                     // 16 digits
      "2015 7 1 0 6 0 0.1234567890123456",                   // 16 digits after a point
      "2015 7 1 0 6 0 9007199254740993",                     // 2^53 + 1
      "2015 7 1 0 6 0 1e400",                                // beyond the largest double
      "2015 7 1 0 6 0 nan",                                  // NaN in another case
      "2015 7 1 0 6 0 -Infinity",                            // an infinity
      "2015 7 1 0 6 0 ***",                                  // asterisks
      "  2024     9    26     0     6     0    -Infinity",   // 50 columns, an infinity
      "  2024     9    26     0     6     0           NaN",  // 50 columns, NaN
      "  2024     9    26     0    -6     0        1.1100",  // a negative time field
      "  2024     9    26     0 ****     0        1.1100",   // a field of asterisks
  };
  BodyLine body;
  for (const char* line : lines) expect_read_alike(line, body);
}

}  // namespace
}  // namespace tolvane::imeds
