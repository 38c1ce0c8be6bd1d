// The three header lines: what is kept, what readers skip but is unusual,
// and the one header that cannot be IMEDS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imeds/header_lines.h"

namespace tolvane::imeds {
namespace {

// Hands the lines to read_header_line one at a time, numbered from 1, so that all three build up
// the same Header. `readable` and `problem` come back through the references, and the Header is
// returned even after a refusal. The index into `lines` is not checked: a caller must pass three
// entries unless an earlier one is refused.
Header read_all(const std::vector<std::string>& lines, bool& readable, std::string& problem) {
  Header header;
  readable = true;
  // The loop ends at the first refused line, so no later call can replace its message in
  // `problem`.
  for (int n = 1; n <= 3 && readable; ++n) {
    readable = read_header_line(header, n, lines[static_cast<std::size_t>(n - 1)], problem);
  }
  return header;
}

TEST(HeaderLines, ConvertersHeader) {
  bool readable = false;
  std::string problem;
  const Header header =
      read_all({" % IMEDS generic format - Water Level",
                " % year month day hour min sec watlev (m)", " ND_Tolvane UTC NAVD88"},
               readable, problem);
  ASSERT_TRUE(readable);
  EXPECT_EQ(header.title, "IMEDS generic format - Water Level");
  EXPECT_EQ(header.label, "watlev (m)");
  EXPECT_EQ(header.site, "ND_Tolvane");
  EXPECT_EQ(header.time_zone, "UTC");
  EXPECT_EQ(header.datum, "NAVD88");
  // The blank before ND_Tolvane is counted here and is no part of `site`.
  EXPECT_EQ(header.site_indent, 1);
  EXPECT_TRUE(header.unusual.empty());
}

struct UnusualCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<HeaderNote> unusual;
};

TEST(HeaderLines, UnusualButReadable) {
  const std::vector<UnusualCase> cases = {
      {"byte-order mark",
       {"\xEF\xBB\xBF% IMEDS generic format", "% year month day hour min sec wl", "NOAA GMT MSL"},
       {{1, "a UTF-8 byte-order mark before the first line"}}},
      {"comment lines without '%'",
       {"IMEDS generic format", "year month day hour min sec wl", "NOAA GMT MSL"},
       {{1, "header line 1 does not begin with '%'"},
        {2, "header line 2 does not begin with '%'"}}},
      {"third line of two words",
       {"% t", "% c", "NOAA GMT"},
       {{3,
         "the third header line has 2 words; readers take site, time zone and datum from three"}}},
  };
  for (const UnusualCase& c : cases) {
    bool readable = false;
    std::string problem;
    const Header header = read_all(c.lines, readable, problem);
    EXPECT_TRUE(readable) << c.name;
    EXPECT_EQ(header.unusual, c.unusual) << c.name;
  }
  bool readable = true;
  std::string problem;
  // Blanks and a tab hold no word, which is refused, while two words above are only noted.
  read_all({"% t", "% c", " \t "}, readable, problem);
  EXPECT_FALSE(readable);
  EXPECT_EQ(problem, "the third header line is blank; it names the site, time zone and datum");
}

}  // namespace
}  // namespace tolvane::imeds
