// Report files are whole or absent: every refusal on the way (the open of
// the temporary file, a write, the close, the rename) leaves no new file and
// the one from before as it was, with the system's reason; short writes and
// interruptions change nothing; nothing of a temporary file is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <set>
#include <string>

#include "program/report_file.h"
#include "program_fixture.h"

namespace tolvane::program_test {
namespace {

// A report longer than the stream's buffer, so that it takes several writes.
const std::string REPORT = [] {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + " of the report\n";
  return text;
}();

int write_report(const std::string& path) {
  return program::write_report_file(path, [](std::ostream& out) { out << REPORT; });
}

TEST(ReportFile, WrittenWholeOrNotAtAll) {
  const struct {
    const char* name;
    FaultSource fault;
    int error;  // 0: the file is complete
  } cases[] = {
      {"open refused", refuse<CALL_OPEN, EACCES>, EACCES},
      {"write refused", refuse<CALL_WRITE, ENOSPC>, ENOSPC},
      {"file too large", refuse<CALL_WRITE, EFBIG>, EFBIG},
      {"close refused", refuse<CALL_CLOSE, EIO>, EIO},
      {"rename refused", refuse<CALL_RENAME, EXDEV>, EXDEV},
      {"writes of 7 bytes", cut_short<7>, 0},
      {"writes interrupted", interrupt<CALL_WRITE>, 0},
      {"close interrupted", interrupt<CALL_CLOSE>, 0},
      {"rename interrupted", interrupt<CALL_RENAME>, 0},
  };
  for (const auto& c : cases) {
    for (const bool file_before : {false, true}) {
      TempDir dir;
      const std::string path = dir / "page.html";
      if (file_before) write_file(path, "the page before\n");
      int error = 0;
      {
        FaultScope scope(c.fault);
        error = write_report(path);
      }
      EXPECT_EQ(error, c.error) << c.name;
      EXPECT_EQ(names_in(dir), (file_before || c.error == 0 ? std::set<std::string>{"page.html"}
                                                            : std::set<std::string>{}))
          << c.name;
      if (c.error == 0) {
        EXPECT_EQ(read_file(path), REPORT) << c.name;
      } else if (file_before) {
        EXPECT_EQ(read_file(path), "the page before\n") << c.name;
      }
    }
  }
}

TEST(ReportFile, AWriterThatThrowsLeavesNothing) {
  TempDir dir;
  write_file(dir / "table.csv", "before\n");
  EXPECT_THROW(program::write_report_file(dir / "table.csv",
                                          [](std::ostream& out) {
                                            out << REPORT;
                                            throw std::bad_alloc();
                                          }),
               std::bad_alloc);
  EXPECT_EQ(names_in(dir), std::set<std::string>{"table.csv"});
  EXPECT_EQ(read_file(dir / "table.csv"), "before\n");
}

TEST(ReportFile, WhereTheNameCannotBeTaken) {
  TempDir dir;
  std::filesystem::create_directory(dir.path / "taken");
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir / "no/such/dir/page.html", ENOENT},
      {dir / "taken", EISDIR},
  };
  for (const auto& c : cases) EXPECT_EQ(write_report(c.path), c.error) << c.path;
  EXPECT_EQ(names_in(dir), std::set<std::string>{"taken"});
}

// A pipe (as /dev/stdout or /dev/null would be) is written in place and
// stays a pipe: a temporary file renamed over it would replace the device.
TEST(ReportFile, APipeIsWrittenInPlace) {
  TempDir dir;
  const std::string path = dir / "pipe";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(program::write_report_file(path, [](std::ostream& out) { out << "a short report\n"; }),
            0);
  char bytes[64];
  const ssize_t got = ::read(reader, bytes, sizeof bytes);
  ::close(reader);
  EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), "a short report\n");
  EXPECT_TRUE(std::filesystem::is_fifo(path));
  EXPECT_EQ(names_in(dir), std::set<std::string>{"pipe"});
}

TEST(ReportFile, TemporaryNameBesideTheFile) {
  const std::string pid = std::to_string(::getpid());
  const std::string first = program::temporary_name("out/page.html");
  const std::string second = program::temporary_name("page.html");
  EXPECT_EQ(first.substr(0, first.rfind('-') + 1), "out/.page.html.tmp-" + pid + "-");
  EXPECT_EQ(second.substr(0, second.rfind('-') + 1), ".page.html.tmp-" + pid + "-");
  EXPECT_NE(first.substr(first.rfind('-')), second.substr(second.rfind('-')));
}

}  // namespace
}  // namespace tolvane::program_test
