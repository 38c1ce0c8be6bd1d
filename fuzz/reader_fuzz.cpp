// Fuzz target of the free-format reader. The input is a data file whose first
// eight bytes (when there are that many) also choose four read statements:
// per statement a byte for the number of targets (0 to 12) and a byte whose
// bit pairs give the target types in turn; a first byte from 0xF0 on makes
// the statement a data record as the conversion reads it (a text, six
// integers, four reals; the whole line at once where it can be). The
// statements run over the whole input; a failure ends the "run" with
// RunEnded, as it ends the process in the tool, and the connections are
// started afresh for the next input. The statements run five times: data
// records target by target only, then by the whole-line route with numbers
// as texts and as values, through the stream's full buffer, a few bytes per
// refill and one byte per refill; all must agree in everything they show.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/connections.h"
#include "files/diagnostics.h"
#include "files/test_interface.h"
#include "input/free_format_reader.h"
#include "run_ended.h"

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

// What a run of the statements showed: every target's value in turn, the
// exit status of a failure (0 when the statements completed) and the
// diagnostic written to standard error.
struct Outcome {
  std::string values;
  int status = 0;
  std::string diagnostic;
  bool operator==(const Outcome& o) const {
    return values == o.values && status == o.status && diagnostic == o.diagnostic;
  }
};

template <typename T>
void record(std::string& values, char kind, const T& value) {
  values += kind;
  values.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// An integer read is never outside the symmetric range.
void run_statement(int32_t number, int count, uint8_t types, std::string& values) {
  tolvane::ReadStatement st = tolvane::begin_read(DATA_UNIT, number);
  for (int k = 0; k < count; ++k) {
    switch ((types >> (2 * (k % 4))) & 3) {
      case 0:
      case 3: {
        int32_t target = 0;
        tolvane::read_item(st, target);
        if (target == INT32_MIN) std::abort();
        record(values, 'I', target);
        break;
      }
      case 1: {
        double target = 0.0;
        tolvane::read_item(st, target);
        record(values, 'R', target);
        break;
      }
      default: {
        tolvane::TextField target = tolvane::blank_text();
        tolvane::read_item(st, target);
        record(values, 'T', target);
        break;
      }
    }
  }
  tolvane::end_read(st);
  values += ';';
}

// The whole line at once, its numbers taken as their texts and converted
// while they are in the buffer.
bool read_record_texts(tolvane::ReadStatement& st, tolvane::TextField& text, int32_t (&time)[6],
                       double (&reals)[4]) {
  tolvane::IntegerText t[6];
  tolvane::RealText x[4];
  if (!tolvane::read_plain_line(st, text, t[0], t[1], t[2], t[3], t[4], t[5], x[0], x[1], x[2],
                                x[3])) {
    return false;
  }
  for (int i = 0; i < 6; ++i) time[i] = tolvane::integer_value(t[i]);
  for (int k = 0; k < 4; ++k) reals[k] = tolvane::real_value(x[k]);
  return true;
}

// How a data record is read: the whole line at once where it has a common
// form, its numbers as texts or as values, or target by target only (the
// general route, which every other must agree with).
enum RecordRoute { ROUTE_LINE_TEXTS, ROUTE_LINE_VALUES, ROUTE_TARGETS };

void run_record_statement(int32_t number, RecordRoute route, std::string& values) {
  tolvane::ReadStatement st = tolvane::begin_read(DATA_UNIT, number);
  tolvane::TextField text = tolvane::blank_text();
  int32_t time[6] = {0, 0, 0, 0, 0, 0};
  double reals[4] = {0.0, 0.0, 0.0, 0.0};
  bool whole_line = false;
  if (route == ROUTE_LINE_TEXTS) {
    whole_line = read_record_texts(st, text, time, reals);
  } else if (route == ROUTE_LINE_VALUES) {
    whole_line = tolvane::read_plain_line(st, text, time[0], time[1], time[2], time[3], time[4],
                                          time[5], reals[0], reals[1], reals[2], reals[3]);
  }
  if (!whole_line) {
    tolvane::read_item(st, text);
    for (int32_t& target : time) tolvane::read_item(st, target);
    for (double& target : reals) tolvane::read_item(st, target);
  }
  tolvane::end_read(st);
  record(values, 'T', text);
  for (const int32_t v : time) record(values, 'I', v);
  for (const double v : reals) record(values, 'R', v);
  values += ';';
}

// Standard error goes to a memory file while the statements run.
struct ErrorCapture {
  MemoryFile file;
  int saved = -1;
  void start() {
    if (::ftruncate(file.fd, 0) != 0 || ::lseek(file.fd, 0, SEEK_SET) != 0) std::abort();
    saved = ::dup(2);
    ::dup2(file.fd, 2);
  }
  std::string stop() {
    ::dup2(saved, 2);
    ::close(saved);
    std::string text(static_cast<std::size_t>(::lseek(file.fd, 0, SEEK_END)), '\0');
    if (::pread(file.fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      std::abort();
    }
    return text;
  }
};

// The four statements over the data, with the stream reading at most
// `refill` bytes at a time (0: its whole buffer) and data records read by
// `route`. With 1 no line is whole in the buffer and every value takes the
// character route, every CR LF pair split by a refill; with a few bytes the
// scans meet refills in every position, in the middle of values they have
// begun.
Outcome run_statements(const MemoryFile& file, const uint8_t* data, std::size_t size,
                       std::size_t refill, RecordRoute route, ErrorCapture& errors) {
  Outcome outcome;
  errors.start();
  try {
    tolvane::open_unit(tolvane::statement(1, DATA_UNIT), DATA_UNIT, file.path, tolvane::STATUS_OLD,
                       tolvane::ACTION_READ);
    if (refill > 0) {
      tolvane::files_test_interface::limit_refill(*tolvane::find_unit(DATA_UNIT), refill);
    }
    for (std::size_t i = 0; i < STATEMENTS; ++i) {
      if (2 * i + 1 < size && data[2 * i] >= 0xF0) {
        run_record_statement(static_cast<int32_t>(i + 2), route, outcome.values);
        continue;
      }
      const int count = 2 * i + 1 < size ? data[2 * i] % (MAX_TARGETS + 1) : 1;
      const uint8_t types = 2 * i + 1 < size ? data[2 * i + 1] : 0;
      run_statement(static_cast<int32_t>(i + 2), count, types, outcome.values);
    }
    tolvane::close_unit(tolvane::statement(9, DATA_UNIT), DATA_UNIT);
  } catch (const fuzz_support::RunEnded& ended) {
    // The exit path has closed every connection, the console ones included.
    outcome.status = ended.status;
    tolvane::reset_failure_guard();
    tolvane::init_units();
  }
  outcome.diagnostic = errors.stop();
  return outcome;
}

}  // namespace

// Besides the sanitizers' checks: the whole-line route, with numbers as
// texts or as values, gives exactly the same values, failure and diagnostic
// as target by target; and so does reading through a one-byte buffer, and
// through one of a few bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const MemoryFile file;
  static ErrorCapture errors;
  fuzz_support::end_runs_by_throwing();
  static const bool started = (tolvane::init_units(), true);
  (void)started;

  write_data(file, data, size);
  const Outcome targets = run_statements(file, data, size, 0, ROUTE_TARGETS, errors);
  const std::size_t small = 2 + size % 13;
  struct Reading {
    std::size_t refill;
    RecordRoute route;
  };
  for (const Reading reading : {Reading{0, ROUTE_LINE_TEXTS}, Reading{0, ROUTE_LINE_VALUES},
                                Reading{1, ROUTE_LINE_TEXTS}, Reading{small, ROUTE_LINE_VALUES}}) {
    const Outcome other = run_statements(file, data, size, reading.refill, reading.route, errors);
    if (!(targets == other)) {
      std::fprintf(stderr,
                   "target by target: status %d, %s\n"
                   "route %d, %zu bytes a time: status %d, %s\n",
                   targets.status, targets.diagnostic.c_str(), static_cast<int>(reading.route),
                   reading.refill, other.status, other.diagnostic.c_str());
      std::abort();
    }
  }
  return 0;
}
