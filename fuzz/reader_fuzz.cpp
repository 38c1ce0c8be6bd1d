// Fuzz target of the free-format reader. The input is a data file whose first
// eight bytes (when there are that many) also choose four read statements:
// per statement a byte for the number of targets (0 to 12) and a byte whose
// bit pairs give the target types in turn. The statements run over the whole
// input; a failure ends the "run" with RunEnded, as it ends the process in
// the tool, and the connections are started afresh for the next input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/connections.h"
#include "files/diagnostics.h"
#include "input/free_format_reader.h"

namespace {

constexpr int32_t DATA_UNIT = 11;
constexpr std::size_t STATEMENTS = 4;
constexpr int MAX_TARGETS = 12;

// The data file lives in memory (a file on disk costs more time than the
// reading); the reader opens it by name like any file.
struct MemoryFile {
  int fd = ::memfd_create("reader-fuzz", 0);
  std::string path = "/proc/self/fd/" + std::to_string(fd);
};

void write_data(const MemoryFile& file, const uint8_t* data, std::size_t size) {
  if (file.fd < 0 || ::ftruncate(file.fd, 0) != 0) std::abort();
  off_t offset = 0;
  while (size > 0) {
    const ssize_t written = ::pwrite(file.fd, data, size, offset);
    if (written <= 0) std::abort();
    data += written;
    offset += written;
    size -= static_cast<std::size_t>(written);
  }
}

// An integer read is never outside the symmetric range; text is never longer
// than its target (the array is fixed) and reals need no check of their own.
void run_statement(int32_t number, int count, uint8_t types) {
  tolvane::ReadStatement st = tolvane::begin_read(DATA_UNIT, number);
  for (int k = 0; k < count; ++k) {
    switch ((types >> (2 * (k % 4))) & 3) {
      case 0:
      case 3: {
        int32_t target = 0;
        tolvane::read_item(st, target);
        if (target == INT32_MIN) std::abort();
        break;
      }
      case 1: {
        double target = 0.0;
        tolvane::read_item(st, target);
        break;
      }
      default: {
        tolvane::TextField target = tolvane::blank_text();
        tolvane::read_item(st, target);
        break;
      }
    }
  }
  tolvane::end_read(st);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const MemoryFile file;
  static const bool started = (tolvane::init_units(), true);
  (void)started;

  write_data(file, data, size);
  try {
    tolvane::st_open(tolvane::statement(1, DATA_UNIT), DATA_UNIT, file.path,
                     tolvane::STATUS_OLD, tolvane::ACTION_READ);
    for (std::size_t i = 0; i < STATEMENTS; ++i) {
      const int count = 2 * i + 1 < size ? data[2 * i] % (MAX_TARGETS + 1) : 1;
      const uint8_t types = 2 * i + 1 < size ? data[2 * i + 1] : 0;
      run_statement(static_cast<int32_t>(i + 2), count, types);
    }
    tolvane::st_close(tolvane::statement(9, DATA_UNIT), DATA_UNIT);
  } catch (const tolvane::RunEnded&) {
    // The exit path has closed every connection, the console ones included.
    tolvane::reset_failure_guard();
    tolvane::init_units();
  }
  return 0;
}
