// Opening, reconnecting and closing units, and what each refusal says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "files/connections.h"
#include "files/platform.h"
#include "files/test_interface.h"
#include "test_support.h"
#include "units_fixture.h"

namespace tolvane {
namespace {

using files_test_interface::stream_fill;
using files_test_interface::UnixStream;
using tolvane_test::exactly;
using tolvane_test::failure;
using tolvane_test::read_file;
using tolvane_test::TempDir;
using tolvane_test::write_file;

using Connections = UnitsTest;

// Everything a reading stream will deliver from now on, draining it.
std::string remaining_bytes(Connection& c) {
  // Bytes already buffered but not yet consumed, from read_pos up to read_end, come first; a fill
  // alone would miss them.
  UnixStream& s = *c.s;
  std::string bytes(s.buffer.data + s.read_pos, s.read_end - s.read_pos);
  s.read_pos = s.read_end;
  // Each fill puts its bytes at the start of the buffer and sets read_end to their count, so the
  // whole range is appended and then marked consumed before the next fill. A fill of 0 bytes is
  // the end of the file.
  while (stream_fill(statement(1, c.unit_number), s) > 0)
    bytes.append(s.buffer.data, s.read_end), s.read_pos = s.read_end;
  return bytes;
}

TEST_F(Connections, ConsoleUnitsExistFromStartUp) {
  EXPECT_EQ(filename_from_unit(5), "stdin");
  EXPECT_EQ(filename_from_unit(6), "stdout");
  EXPECT_EQ(filename_from_unit(0), "stderr");
  EXPECT_EQ(find_unit(5)->end_of_data, END_OF_DATA_NOT_MET);
  // The output unit counts as at its end from the start, unlike standard input, from which data
  // may still come.
  EXPECT_EQ(find_unit(6)->end_of_data, END_OF_DATA_MET);
  EXPECT_FALSE(filename_from_unit(20).has_value());
}

TEST_F(Connections, OpenKeepsTheNameAsPassedAndShowsItTrimmed) {
  write_file(dir / "list.txt", "3\n");
  const std::string padded = dir / "list.txt" + std::string(20, ' ');
  open_unit(statement(19, 20), 20, padded, STATUS_OLD, ACTION_READ);
  // The connection keeps all 20 trailing blanks, while the file is found and reported under the
  // name without them.
  EXPECT_EQ(std::string_view(find_unit(20)->file), padded);
  EXPECT_EQ(filename_from_unit(20), dir / "list.txt");
  EXPECT_EQ(find_unit(20)->end_of_data, END_OF_DATA_NOT_MET);
  EXPECT_EQ(remaining_bytes(*find_unit(20)), "3\n");
}

TEST_F(Connections, AnEmptyFileStartsAtItsEnd) {
  write_file(dir / "empty", "");
  open_unit(statement(51, 11), 11, dir / "empty", STATUS_OLD, ACTION_READ);
  // No read has been made here, so the open itself must have found that there is no data.
  EXPECT_EQ(find_unit(11)->end_of_data, END_OF_DATA_MET);
}

TEST_F(Connections, ReplaceEmptiesAnExistingFileAndCreatesAMissingOneOwnerOnly) {
  write_file(dir / "old.IMEDS", "earlier run\r\n");
  open_unit(statement(31, 21), 21, dir / "old.IMEDS", STATUS_REPLACE, ACTION_WRITE);
  // Checked while the unit is still open and before any record is written: the open empties the
  // file, not the first write or the close.
  EXPECT_EQ(read_file(dir / "old.IMEDS"), "");
  open_unit(statement(36, 22), 22, dir / "new.IMEDS", STATUS_REPLACE, ACTION_WRITE);
  EXPECT_EQ(tolvane_test::file_mode(dir / "new.IMEDS"), 0600u);
  close_unit(statement(63, 22), 22);
  EXPECT_EQ(find_unit(22), nullptr);
  EXPECT_EQ(read_file(dir / "new.IMEDS"), "");
}

// Writes `count` numbered records of `width` bytes to the unit; returns them.
std::string write_records(Connection& c, int count, std::size_t width) {
  // Each record goes through begin, extend and emit in that order; extend returns the place where
  // its bytes are to be copied. The statements name unit 21, so callers pass that unit's
  // connection.
  std::string written;
  for (int i = 0; i < count; ++i) {
    std::string line = "record " + std::to_string(i);
    // Pads the text so that with CR LF the record is exactly width bytes. At width 14, "record 7"
    // gets 4 blanks to reach 12. The width must be at least 2, and a text longer than width - 2
    // would be cut.
    line.resize(width - 2, ' ');
    line += "\r\n";
    record_begin(c);
    std::memcpy(record_extend(statement(56, 21), c, line.size()), line.data(), line.size());
    record_emit(statement(56, 21), c);
    written += line;
  }
  return written;
}

TEST_F(Connections, RecordsReachTheFileWholeAndInOrder) {
  open_unit(statement(31, 21), 21, dir / "out", STATUS_REPLACE, ACTION_WRITE);
  // More than one stream buffer's worth, so the buffer is written out mid-way.
  const std::string expected = write_records(*find_unit(21), 1000, 14);
  // The last records may still be in the stream's buffer; the close writes them out, so the file
  // is read only afterwards.
  close_unit(statement(62, 21), 21);
  EXPECT_EQ(read_file(dir / "out"), expected);
}

// What the platform was asked to write back, and whether to refuse it.
int write_back_requests = 0;
// An errno value given to each write-back request, or 0 to let it through.
int write_back_refusal = 0;

// Stands in as the fault source: every other kind of call gets an empty fault and goes ahead
// untouched. A request is counted before it is refused, so the expected number is the same with
// and without refusal.
CallFault count_write_back(PlatformCall call, int, std::string_view) {
  if (call != CALL_START_WRITE_BACK) return {};
  ++write_back_requests;
  return {write_back_refusal, SIZE_MAX};
}

TEST_F(Connections, OnlyAReplacedFileIsWrittenBackAsItGrowsAndThatChangesNoByte) {
  struct Case {
    const char* what;
    const char* earlier;  // the file's bytes before the open; null: no file
    int requests;         // for 20 MiB written in steps of 8 MiB
  };
  const Case cases[] = {
      {"file that held data", "earlier run\r\n", 2},
      {"empty file", "", 0},
      {"new file", nullptr, 0},
  };
  for (const Case& c : cases) {
    for (const int refusal : {0, EIO}) {
      SCOPED_TRACE(std::string(c.what) + (refusal != 0 ? ", requests refused" : ""));
      // The six rounds share one name, so the file is removed first; otherwise the output of the
      // round before would turn the new file into one that held data.
      const std::string name = dir / "out";
      ::unlink(name.c_str());
      if (c.earlier != nullptr) write_file(name, c.earlier);
      write_back_requests = 0;
      write_back_refusal = refusal;
      // Installed before the open so that requests from the whole life of the connection are
      // counted, and removed after the close so that later calls do not reach the counter.
      set_fault_source(count_write_back);
      open_unit(statement(31, 21), 21, name, STATUS_REPLACE, ACTION_WRITE);
      // 163840 records of 128 bytes make 20 MiB. That passes the steps at 8 and 16 MiB but not 24,
      // hence 2 requests for a file that held data.
      const std::string expected = write_records(*find_unit(21), 20 * 1024 * 8, 128);
      close_unit(statement(62, 21), 21);
      set_fault_source(nullptr);
      EXPECT_EQ(write_back_requests, c.requests);
      // A plain comparison keeps a mismatch from printing two strings of 20 MiB.
      EXPECT_TRUE(read_file(name) == expected);
    }
  }
}

TEST_F(Connections, ReconnectingToTheSameFileKeepsThePosition) {
  write_file(dir / "a", "first block\nsecond block\n");
  write_file(dir / "b", "other file\n");
  // A hard link gives the same file a second name that no comparison of path text could match.
  ASSERT_EQ(::link((dir / "a").c_str(), (dir / "a-link").c_str()), 0);
  open_unit(statement(51, 11), 11, dir / "a", STATUS_OLD, ACTION_READ);
  // Kept to compare identity: if a reconnection made a new stream, the bytes already buffered and
  // the position in them would be lost.
  UnixStream* const stream = find_unit(11)->s.get();
  ASSERT_GT(stream_fill(statement(51, 11), *stream), 0u);
  stream->read_pos = 12;  // "first block\n" consumed

  // The same file under another name: the unit stands where it stood.
  for (const std::string& name : {dir / "a", dir / "a-link", dir / "." + std::string("/a")}) {
    open_unit(statement(51, 11), 11, name, STATUS_OLD, ACTION_READ);
    EXPECT_EQ(find_unit(11)->s.get(), stream);
    // The unit goes on showing the name it was first opened with, not the one given at the
    // reconnection.
    EXPECT_EQ(filename_from_unit(11), dir / "a");
  }
  EXPECT_EQ(remaining_bytes(*find_unit(11)), "second block\n");

  // Another file is read from its start, and then the first one again too.
  open_unit(statement(51, 11), 11, dir / "b", STATUS_OLD, ACTION_READ);
  EXPECT_EQ(filename_from_unit(11), dir / "b");
  EXPECT_EQ(remaining_bytes(*find_unit(11)), "other file\n");
  // Unit 11 now stands on the other file, so this is a real open and nothing of the earlier
  // position in the first file survives.
  open_unit(statement(51, 11), 11, dir / "a", STATUS_OLD, ACTION_READ);
  EXPECT_EQ(remaining_bytes(*find_unit(11)), "first block\nsecond block\n");
}

TEST_F(Connections, ClosingAnUnconnectedUnitDoesNothing) {
  close_unit(statement(61, 11), 11);
  EXPECT_EQ(find_unit(11), nullptr);
}

struct OpenFailure {
  const char* what;
  std::string name;  // relative to the scratch directory
  // Also selects the action below: an old file is opened for reading, a replaced one for writing.
  ConnectionStatus status;
  std::string message;  // with NAME standing for the full name
};

TEST_F(Connections, EveryOpenRefusalHasItsMessageAndAnEmptyFileName) {
  ::mkdir((dir / "folder").c_str(), 0700);
  const OpenFailure cases[] = {
      {"missing", "missing.txt", STATUS_OLD, "File 'NAME' does not exist"},
      {"directory read", "folder", STATUS_OLD, "'NAME' is a directory"},
      {"directory written", "folder", STATUS_REPLACE, "'NAME' is a directory"},
      {"missing folder on create", "nowhere/out", STATUS_REPLACE, "No such file or directory"},
  };
  for (const OpenFailure& f : cases) {
    SCOPED_TRACE(f.what);
    const std::string name = dir / f.name;
    std::string message = f.message;
    // The scratch directory's name is known only at run time, so NAME is filled in here. The
    // platform's own text, as for the missing folder, has no NAME and stays as it is.
    if (const auto at = message.find("NAME"); at != std::string::npos) message.replace(at, 4, name);
    const ConnectionAction action = f.status == STATUS_OLD ? ACTION_READ : ACTION_WRITE;
    // The open runs in a child process that exits, so unit 20 stays unconnected here for the next
    // case. The three blanks added to the name must not show in the message.
    EXPECT_EXIT(open_unit(statement(19, 20), 20, name + "   ", f.status, action),
                ::testing::ExitedWithCode(2), exactly(failure(19, 20, "", message)));
  }
}

TEST_F(Connections, AnEmptyNameIsRefusedByThePlatform) {
  EXPECT_EXIT(open_unit(statement(19, 20), 20, std::string(120, ' '), STATUS_OLD, ACTION_READ),
              ::testing::ExitedWithCode(2), exactly(failure(19, 20, "", "File '' does not exist")));
}

TEST_F(Connections, ANameWithANulByteIsRefusedRatherThanCutShort) {
  // Opened as given, the name would stop at the NUL and open "list".
  write_file(dir / "list", "1\n");
  // The NUL is added as a counted string, because a literal holding it would be cut there when
  // converted to std::string.
  const std::string name = dir / "list" + std::string(1, '\0') + "tail";
  EXPECT_EXIT(open_unit(statement(19, 20), 20, name, STATUS_OLD, ACTION_READ),
              ::testing::ExitedWithCode(2), exactly(failure(19, 20, "", "Invalid argument")));
}

TEST_F(Connections, AnUnreadableFileIsPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may read any file";
  write_file(dir / "secret", "1\n");
  ::chmod((dir / "secret").c_str(), 0);
  const std::string name = dir / "secret";
  EXPECT_EXIT(open_unit(statement(51, 11), 11, name, STATUS_OLD, ACTION_READ),
              ::testing::ExitedWithCode(2),
              exactly(failure(51, 11, "", "Permission denied trying to open file '" + name + "'")));
}

TEST_F(Connections, AFileConnectedToAnotherUnitIsRefusedUnderAnyName) {
  open_unit(statement(31, 21), 21, dir / "hs.IMEDS", STATUS_REPLACE, ACTION_WRITE);
  // The full path, the relative path, the hard link and the symbolic link all lead to one file, so
  // the refusal has to rest on the file's identity and not on its name.
  ASSERT_EQ(::link((dir / "hs.IMEDS").c_str(), (dir / "hard").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "hs.IMEDS").c_str(), (dir / "soft").c_str()), 0);
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // The relative names need the scratch directory as working directory, which the whole process
  // shares. Only EXPECT checks stand between here and the change back: a failed ASSERT would leave
  // the test early and the process in the wrong directory.
  ASSERT_EQ(::chdir(dir.path.c_str()), 0);
  for (const std::string& name :
       {dir / "hs.IMEDS", std::string("hs.IMEDS"), std::string("./hard"), std::string("soft")}) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(open_unit(statement(51, 11), 11, name, STATUS_OLD, ACTION_READ),
                ::testing::ExitedWithCode(2),
                exactly(failure(51, 11, "", "File already opened in another unit")));
  }
  ASSERT_EQ(::chdir(cwd), 0);
}

TEST_F(Connections, ConsoleUnitsDoNotCountAsAnotherUnit) {
  // Standard input redirected from the very file the run opens.
  write_file(dir / "list", "1\n");
  const int fd = ::open((dir / "list").c_str(), O_RDONLY);
  // Keeps the process's own standard input, which is put back right after the open, before the
  // result is checked.
  const int saved = ::dup(0);
  ::dup2(fd, 0);
  open_unit(statement(19, 20), 20, dir / "list", STATUS_OLD, ACTION_READ);
  ::dup2(saved, 0);
  ::close(fd);
  ::close(saved);
  EXPECT_EQ(filename_from_unit(20), dir / "list");
}

TEST_F(Connections, AWriteRefusedAtCloseEndsTheRunWithTheCloseStatement) {
  // On Linux each write to /dev/full fails with ENOSPC, while opening it succeeds.
  open_unit(statement(31, 21), 21, "/dev/full", STATUS_REPLACE, ACTION_WRITE);
  Connection& c = *find_unit(21);
  record_begin(c);
  std::memcpy(record_extend(statement(32, 21), c, 3), "x\r\n", 3);
  record_emit(statement(32, 21), c);
  // The 3 bytes emitted at statement 32 only reached the buffer. The platform first sees them at
  // the close, so the diagnostic names statement 62.
  EXPECT_EXIT(close_unit(statement(62, 21), 21), ::testing::ExitedWithCode(2),
              exactly(failure(62, 21, "/dev/full", "No space left on device")));
}

}  // namespace
}  // namespace tolvane
