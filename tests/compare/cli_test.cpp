// tolvane-compare's command line read into its configuration, and every
// option error as its whole two lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/cli.h"
#include "imeds/civil_time.h"

namespace tolvane::compare_test {
namespace {

using compare::read_command_line;

// The second pair of files comes after the options, and the file list must still hold all four in
// the order given. An option takes just the one word after it: 0.25 belongs to --max-duration, and
// o2 is a file again.
TEST(CompareCli, OptionsIntoTheConfiguration) {
  const compare::CompareCommand command = read_command_line({"o1",
                                                             "m1",
                                                             "--json",
                                                             "--csv",
                                                             "t.csv",
                                                             "--html",
                                                             "p.html",
                                                             "--match-within",
                                                             "2.5",
                                                             "--max-gap",
                                                             "900",
                                                             "--start",
                                                             "2024-09-26T00:00:00",
                                                             "--end",
                                                             "2024-09-27T12:30:00",
                                                             "--peak-window",
                                                             "1.5",
                                                             "--tolerance",
                                                             "0.15",
                                                             "--max-duration",
                                                             "0.25",
                                                             "o2",
                                                             "m2",
                                                             "--require-pass"});
  // `ending` is set when the program should stop with a status and its output texts instead of
  // comparing. The configuration is only examined once it is known to be empty.
  ASSERT_FALSE(command.ending) << command.ending->err;
  const compare::CompareConfig& c = command.config;
  EXPECT_EQ(c.files, (std::vector<std::string>{"o1", "m1", "o2", "m2"}));
  EXPECT_TRUE(c.json);
  EXPECT_EQ(c.csv, "t.csv");
  EXPECT_EQ(c.html, "p.html");
  EXPECT_TRUE(c.require_pass);
  EXPECT_EQ(c.options.match_within_km, 2.5);
  EXPECT_EQ(c.options.max_gap, 900);
  // Midnight of the first day in seconds since 1970. The end is a day and 12:30 later, 86400 +
  // 43200 + 1800 = 131400 seconds after it.
  const imeds::Seconds day = imeds::days_since_1970(2024, 9, 26) * 86400;
  EXPECT_EQ(c.options.start, day);
  EXPECT_EQ(c.options.end, day + 86400 + 12 * 3600 + 30 * 60);
  // The peak window and the longest duration are given in hours but kept in seconds, 1.5 * 3600 =
  // 5400, whereas --max-gap is already in seconds and is kept as given.
  EXPECT_EQ(c.options.peak_window, 5400);  // 1.5 h
  EXPECT_EQ(c.options.tolerance, 0.15);
  EXPECT_EQ(c.options.max_duration, 900);  // 0.25 h
  // No argument above names keep_chart. It is on for this command and off for the plain pair at
  // the end of the test.
  EXPECT_TRUE(c.options.keep_chart);

  // A date alone is its first second: 2024-09-26 to 2024-09-27 spans one day.
  const compare::CompareCommand dates =
      read_command_line({"o", "m", "--start", "2024-09-26", "--end", "2024-09-27"});
  ASSERT_FALSE(dates.ending) << dates.ending->err;
  EXPECT_EQ(dates.config.options.start, day);
  // The end is the first second of the 27th, not its last, so a date given as --end does not take
  // in the whole of that day.
  EXPECT_EQ(dates.config.options.end, day + 86400);

  // With no options, the matching distance, the gap limit and the tolerance stay unset, while the
  // peak window and the longest duration have defaults of 12 and 24 hours.
  const compare::CompareCommand plain = read_command_line({"o", "m"});
  ASSERT_FALSE(plain.ending);
  EXPECT_FALSE(plain.config.options.match_within_km);
  EXPECT_FALSE(plain.config.options.max_gap);
  EXPECT_FALSE(plain.config.options.tolerance);
  EXPECT_EQ(plain.config.options.peak_window, 12 * 3600);
  EXPECT_EQ(plain.config.options.max_duration, 24 * 3600);
  EXPECT_FALSE(plain.config.options.keep_chart);
}

// The texts "nan" and "inf" do convert to numbers, so they get the option's own message, while "x"
// fails the conversion and gets the parser's. Times must name a real day and be complete: 30
// February, a one-digit month and a time without seconds are all refused. The order of --start and
// --end is a check of its own, on two times that are each valid. Text from the command line is
// escaped before it is quoted, so ESC comes back as \x1b.
TEST(CompareCli, OptionErrorsAsWholeMessages) {
  const struct {
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {{"--tolerance", "0"}, "--tolerance: must be a positive number"},
      {{"--tolerance", "nan"}, "--tolerance: must be a positive number"},
      {{"--tolerance", "inf"}, "--tolerance: must be a positive number"},
      {{"--max-gap", "-1"}, "--max-gap: must be a whole number of seconds, 0 or more"},
      {{"--max-gap", "1.5"}, "--max-gap: must be a whole number of seconds, 0 or more"},
      {{"--max-gap", "5e11"}, "--max-gap: must be a whole number of seconds, 0 or more"},
      {{"--match-within", "0"}, "--match-within: must be a positive number of kilometres"},
      {{"--start", "2024-02-30T00:00:00"},
       "--start: '2024-02-30T00:00:00' is not a time YYYY-MM-DDTHH:MM:SS or a date YYYY-MM-DD"},
      {{"--end", "2024-02-30"},
       "--end: '2024-02-30' is not a time YYYY-MM-DDTHH:MM:SS or a date YYYY-MM-DD"},
      {{"--end", "2024-1-01"},
       "--end: '2024-1-01' is not a time YYYY-MM-DDTHH:MM:SS or a date YYYY-MM-DD"},
      {{"--end", "2024-01-01T00:00"},
       "--end: '2024-01-01T00:00' is not a time YYYY-MM-DDTHH:MM:SS or a date YYYY-MM-DD"},
      {{"--start", "2024-01-02T00:00:00", "--end", "2024-01-01T00:00:00"}, "--start: after --end"},
      {{"--peak-window", "-1"}, "--peak-window: must be a number of hours, 0 or more"},
      {{"--max-duration", "-2"}, "--max-duration: must be a number of hours, 0 or more"},
      {{"--tolerance", "x"}, "Could not convert: --tolerance = x"},
      {{"--tolerence", "1"}, "The following argument was not expected: --tolerence"},
      {{"o3"}, "files come in pairs, OBSERVED MODEL; o3 has no partner"},
      {{"--start", "\x1b[2J"},
       "--start: '\\x1b[2J' is not a time YYYY-MM-DDTHH:MM:SS or a date YYYY-MM-DD"},
  };
  for (const auto& c : cases) {
    // A valid pair comes first, so the only thing wrong is what the case adds. The single word o3
    // makes three files and leaves the last without a partner.
    std::vector<std::string> args = {"o", "m"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const compare::CompareCommand command = read_command_line(args);
    // The checks below read through `ending`, so a command line wrongly accepted must stop the
    // test here.
    ASSERT_TRUE(command.ending) << c.message;
    EXPECT_EQ(command.ending->status, 2);
    EXPECT_EQ(command.ending->out, "");
    // The whole text is compared: the message after the program's name, then the hint, and nothing
    // on standard output.
    EXPECT_EQ(command.ending->err,
              "tolvane-compare: " + c.message + "\nTry 'tolvane-compare --help'.\n");
  }
  // No files at all is a different error from an odd number of them, and has its own message.
  const compare::CompareCommand none = read_command_line({});
  ASSERT_TRUE(none.ending);
  EXPECT_EQ(none.ending->err,
            "tolvane-compare: OBSERVED MODEL is required\nTry 'tolvane-compare --help'.\n");
}

}  // namespace
}  // namespace tolvane::compare_test
