// tolvane-check's command line read into its configuration, and every
// option error as its whole two lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/cli.h"
#include "check_fixture.h"

namespace tolvane::check_test {
namespace {

using check::read_command_line;

// Hands argument lists straight to read_command_line, without starting a program, and checks the
// CheckCommand that comes back. With ending unset, the run is to go on with config; once set,
// ending holds the exit status and the whole output, and config is not looked at. One test reads
// good options and then an empty list, the other a table of bad options and then --version, which
// also ends the run but with status 0.
TEST(CheckCli, OptionsIntoTheConfiguration) {
  const check::CheckCommand command =
      read_command_line({"a.IMEDS", "--json", "--html", "p.html", "--stations", "list.txt",
                         "--fill-values", "-1,2.5", "--range", "-3:4", "--spike", "0.5", "b"});
  ASSERT_FALSE(command.ending) << command.ending->err;
  const check::CheckConfig& c = command.config;
  EXPECT_EQ(c.files, (std::vector<std::string>{"a.IMEDS", "b"}));
  EXPECT_TRUE(c.json);
  EXPECT_EQ(c.html, "p.html");
  EXPECT_EQ(c.stations, "list.txt");
  EXPECT_TRUE(c.options.keep_chart);
  const check::QualitySettings& others = c.options.quality.others;
  // --fill-values adds to the five built-in values: -1 and 2.5 follow them in the order given, and
  // magnitude stays at 1e30.
  EXPECT_EQ(others.fills.values, (std::vector<double>{-99999, -9999, -999, 9999, 99999, -1, 2.5}));
  EXPECT_EQ(others.fills.magnitude, 1e30);
  ASSERT_TRUE(others.range);
  EXPECT_EQ(others.range->low, -3);
  EXPECT_EQ(others.range->high, 4);
  EXPECT_EQ(others.spike, 0.5);
  // Variables with settings of their own must follow --spike too, not just those that fall under
  // others.
  for (const auto& [variable, settings] : c.options.quality.by_variable) {
    EXPECT_EQ(settings.spike, 0.5) << variable;
  }

  const check::CheckCommand plain = read_command_line({});
  ASSERT_FALSE(plain.ending);
  EXPECT_EQ(plain.config.files,
            (std::vector<std::string>{"hs_NDTolvane_NAVD88.IMEDS", "tp_NDTolvane_NAVD88.IMEDS",
                                      "watlev_NDTolvane_NAVD88.IMEDS"}));
  // keep_chart goes with --html: on above, where a page was asked for, off here.
  EXPECT_FALSE(plain.config.options.keep_chart);
}

TEST(CheckCli, OptionErrorsAsWholeMessages) {
  TempDir dir;
  write_file(dir / "qc.json", "{\"watlev\": [1]}");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--fill-values", "1,x"}, "--fill-values: 'x' is not a number"},
      {{"--fill-values-only", "1,,2"}, "--fill-values-only: '' is not a number"},
      {{"--fill-values", "1", "--fill-values-only", "2"},
       "--fill-values and --fill-values-only cannot be given together"},
      {{"--range", "4:-3"}, "--range: '4:-3' is not MIN:MAX with MIN <= MAX"},
      {{"--range", "4"}, "--range: '4' is not MIN:MAX with MIN <= MAX"},
      {{"--spike", "0"}, "--spike: must be positive"},
      {{"--spike", "x"}, "Could not convert: --spike = x"},
      {{"--qc", dir / "none.json"},
       "--qc " + (dir / "none.json") + ": cannot open: No such file or directory"},
      {{"--no-such-option"}, "The following argument was not expected: --no-such-option"},
      {{"--range", "a\x1b[2J:b"}, "--range: 'a\\x1b[2J:b' is not MIN:MAX with MIN <= MAX"},
  };
  for (const auto& c : cases) {
    const check::CheckCommand command = read_command_line(c.args);
    ASSERT_TRUE(command.ending) << c.message;
    EXPECT_EQ(command.ending->status, 2);
    EXPECT_EQ(command.ending->out, "");
    // Comparing the whole of err also catches stray output around the message. The last case
    // passes a raw escape byte, which must come out as the four characters \x1b.
    EXPECT_EQ(command.ending->err,
              "tolvane-check: " + c.message + "\nTry 'tolvane-check --help'.\n");
  }
  const check::CheckCommand version = read_command_line({"--version"});
  ASSERT_TRUE(version.ending);
  EXPECT_EQ(version.ending->status, 0);
  EXPECT_EQ(version.ending->out, std::string("tolvane-check ") + TOLVANE_CHECK_VERSION + "\n");
}

}  // namespace
}  // namespace tolvane::check_test
