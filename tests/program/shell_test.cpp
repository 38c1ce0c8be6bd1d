// The shell's conventions: usage errors and their two lines, help and
// version, standard output's failures, refused memory at the edge, and the
// progress line's text.
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <string>

#include "program/program.h"
#include "program_fixture.h"

namespace tolvane::program_test {
namespace {

// What one parse leaves behind. An empty ending means the run goes on to its work with level and
// files filled in. Otherwise ending holds the status and texts to finish with.
struct Parsed {
  std::optional<program::Ending> ending;
  double level = 0;
  std::vector<std::string> files;
};

// The options are bound to fields of parsed by reference, so parsed is declared before app and
// outlives it, and both options must be added before the arguments are parsed.
Parsed parse(const std::vector<std::string>& args) {
  Parsed parsed;
  CLI::App app{"Does a thing."};
  program::set_up_command_line(app, "tolvane-thing", "9.8.7");
  app.add_option("FILE", parsed.files, "Files");
  app.add_option("--level", parsed.level, "A level")->type_name("X");
  parsed.ending = program::parse_command_line(app, "tolvane-thing", args);
  return parsed;
}

TEST(CommandLine, EndingsAndTheirTexts) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"--version"}, 0, "tolvane-thing 9.8.7\n", ""},
      {{"--levle", "1"},
       2,
       "",
       "tolvane-thing: The following argument was not expected: --levle\n"
       "Try 'tolvane-thing --help'.\n"},
      {{"--level", "high"},
       2,
       "",
       "tolvane-thing: Could not convert: --level = high\n"
       "Try 'tolvane-thing --help'.\n"},
      {{"--level"},
       2,
       "",
       "tolvane-thing: --level: 1 required X missing\nTry 'tolvane-thing --help'.\n"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.args);
    // Stops the test here if there is no ending, since the next lines dereference it.
    ASSERT_TRUE(parsed.ending) << c.args[0];
    EXPECT_EQ(parsed.ending->status, c.status) << c.args[0];
    EXPECT_EQ(parsed.ending->out, c.out) << c.args[0];
    EXPECT_EQ(parsed.ending->err, c.err) << c.args[0];
  }
  const Parsed help = parse({"--help"});
  ASSERT_TRUE(help.ending);
  EXPECT_EQ(help.ending->status, 0);
  EXPECT_EQ(help.ending->err, "");
  // The description's newline is at index 13, so a search from 16 starts inside the usage line and
  // finds that line's end. The option list after it is not compared.
  EXPECT_EQ(help.ending->out.substr(0, help.ending->out.find('\n', 16)),
            "Does a thing.\nUsage: tolvane-thing [OPTIONS] [FILE...]");
  const Parsed work = parse({"a", "--level", "2.5", "b"});
  EXPECT_FALSE(work.ending);
  EXPECT_EQ(work.level, 2.5);
  EXPECT_EQ(work.files, (std::vector<std::string>{"a", "b"}));
}

TEST(CommandLine, UsageErrorShowsAFileTextSafely) {
  // The input holds a real escape byte. The expected text spells it as a backslash and x1b, so a
  // terminal would not act on it.
  const program::Ending ending = program::usage_error("tolvane-thing", "--qc a\x1b[2J: bad");
  EXPECT_EQ(ending.status, 2);
  EXPECT_EQ(ending.out, "");
  EXPECT_EQ(ending.err, "tolvane-thing: --qc a\\x1b[2J: bad\nTry 'tolvane-thing --help'.\n");
}

TEST(Messages, SaidSafelyOnStandardError) {
  TempDir dir;
  CapturedStream err(2, dir / "err");
  program::say("tolvane-thing", "a.IMEDS: line 3: 'x\x1b]0;t\x07\r\xff'");
  EXPECT_EQ(err.text(), "tolvane-thing: a.IMEDS: line 3: 'x\\x1b]0;t\\x07\\x0d\\xff'\n");
}

// Standard output on a pipe whose reader has gone ends quietly with the
// run's status; on a full disk it is said with the reason, status 2.
TEST(StandardOutput, AClosedPipeIsQuietAFullDiskIsNot) {
  // Must come before the first write to the closed pipe: by default SIGPIPE would end the whole
  // test process instead of letting the write fail with EPIPE.
  program::ignore_closed_pipes();
  TempDir dir;
  int closed[2];
  ASSERT_EQ(::pipe(closed), 0);
  ::close(closed[0]);
  // This device opens normally but fails each write with ENOSPC.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const struct {
    const char* name;
    int fd;
    int status;
    std::string err;
  } cases[] = {
      {"closed pipe", closed[1], 1, ""},
      {"full disk", full, 2,
       "tolvane-thing: cannot write the report on standard output: No space left on device\n"},
  };
  for (const auto& c : cases) {
    CapturedStream err(2, dir / "err");
    program::DescriptorStream out(c.fd);
    out.stream << std::string(100000, 'x') << '\n';
    // The run's own status is passed as 1, so the closed pipe's 1 shows it kept and the full
    // disk's 2 shows it replaced.
    EXPECT_EQ(program::finish_standard_output("tolvane-thing", out.buffer, 1), c.status) << c.name;
    EXPECT_EQ(err.text(), c.err) << c.name;
  }
  ::close(closed[1]);
  ::close(full);
}

TEST(StandardOutput, ShortAndInterruptedWritesLoseNothing) {
  TempDir dir;
  const std::string text = std::string(40000, 'a') + "\n" + std::string(40000, 'b') + "\n";
  // The text is 80002 bytes, so at 3 bytes a write it takes at least 26668 writes. The second
  // source fails every other write with EINTR.
  for (const FaultSource fault : {cut_short<3>, interrupt<CALL_WRITE>}) {
    const int fd = ::open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    {
      // Declared before out so that it is destroyed after it: the fault covers the stream's whole
      // life and is gone before the file is closed and read.
      FaultScope scope(fault);
      program::DescriptorStream out(fd);
      out.stream << text;
      EXPECT_EQ(program::finish_standard_output("tolvane-thing", out.buffer, 0), 0);
    }
    ::close(fd);
    EXPECT_EQ(read_file(dir / "out"), text);
  }
}

TEST(MemoryEdge, RefusedMemoryIsAMessageAndStatusTwo) {
  TempDir dir;
  CapturedStream err(2, dir / "err");
  // The return after the throw is never reached, but it makes the lambda's return type int.
  const int status = program::run_guarded("tolvane-thing", [] {
    program::set_activity("checking a\x1b[31m.IMEDS");
    throw std::bad_alloc();
    return 0;
  });
  EXPECT_EQ(status, 2);
  EXPECT_EQ(err.text(), "tolvane-thing: cannot allocate memory while checking a\\x1b[31m.IMEDS\n");
  // Without an exception the function's own status comes back unchanged.
  EXPECT_EQ(program::run_guarded("tolvane-thing", [] { return 1; }), 1);
}

TEST(ProgressLine, ShowsTheNameSafely) {
  program::ProgressLine line;
  line.program = "tolvane-check";
  line.name = "a\x1b[2Jb\r.IMEDS";
  line.size = 4000;
  // 1000 of 4000 bytes gives 25%.
  EXPECT_EQ(program::progress_text(line, 1000), "tolvane-check: a\\x1b[2Jb\\x0d.IMEDS: 25%");
  // With a size of zero there is no total to take a percentage of, so the amount done is shown
  // instead: 12,400,000 bytes as 12 MB.
  line.size = 0;
  EXPECT_EQ(program::progress_text(line, 12'400'000),
            "tolvane-check: a\\x1b[2Jb\\x0d.IMEDS: 12 MB");
}

}  // namespace
}  // namespace tolvane::program_test
