// Fuzz target of real-number text read back: every 16 bytes of the input are
// a latitude and a longitude (binary64, as the bytes lie), written as a
// station line into a file and read back through the reader as the station
// list's reals. Besides the sanitizers' checks:
//   - each coordinate's 25 columns are exactly the general form, built here
//     from the C library's 23 correctly rounded digits by the layout rules
//     (17 significant digits in the fixed rendering, 18 in the exponent form,
//     the second rounding deciding on the first dropped digit alone);
//   - every value comes back with the same bits (a NaN as a NaN), since no
//     text shows fewer than 17 significant digits.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/connections.h"
#include "files/diagnostics.h"
#include "input/free_format_reader.h"
#include "output/output.h"
#include "run_ended.h"

namespace {

constexpr int32_t LIST_UNIT = 20;
constexpr int32_t OUTPUT_UNIT = 21;
constexpr std::size_t MAX_STATIONS = 8;

[[noreturn]] void fail(const char* what, double value, const std::string& text) {
  std::fprintf(stderr, "%s: %a (%.17g)\n[%s]\n", what, value, value, text.c_str());
  std::abort();
}

// Adds one unit to the last of `digits`; true when the carry passes the first.
bool round_up(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  digits.pop_back();
  return true;
}

// The 25 columns of the general form for `value`.
std::string general_form(double value) {
  if (std::isnan(value)) return std::string(22, ' ') + "NaN";
  if (std::isinf(value)) return std::string(16, ' ') + (value > 0 ? "+" : "-") + "Infinity";
  const bool negative = std::signbit(value);
  const double m = std::fabs(value);
  const std::string sign = negative ? "-" : "";
  if (m == 0) return std::string(negative ? 1 : 2, ' ') + sign + "0.0000000000000000     ";

  // m = 0.d1d2...d23 x 10^E, the digits correctly rounded with ties to even.
  char scientific[64];
  std::snprintf(scientific, sizeof scientific, "%.22e", m);
  const std::string all_digits = std::string(1, scientific[0]) + std::string(scientific + 2, 22);
  int e = std::atoi(std::strchr(scientific, 'e') + 1) + 1;

  const bool exponent_form = m < 0.1 || m >= 1e17;
  const std::size_t kept_count = exponent_form ? 18 : 17;
  std::string kept = all_digits.substr(0, kept_count);
  if (all_digits[kept_count] >= '5' && round_up(kept)) ++e;

  if (exponent_form) {
    const int p = e - 1;
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "E%c%03d", p >= 0 ? '+' : '-', std::abs(p));
    return (negative ? "-" : " ") + kept.substr(0, 1) + "." + kept.substr(1) + exponent;
  }
  // Fixed rendering: k digits before the point, 17 - k after, in 20 columns
  // right-aligned, then 5 blanks; below 1 a 0 stands before the point.
  const int k = e > 0 ? e : 0;
  if (e < 0) fail("a fixed rendering below 0.1", m, scientific);
  const std::string body = sign + (k == 0 ? "0" : kept.substr(0, static_cast<std::size_t>(k))) +
                           "." + kept.substr(static_cast<std::size_t>(k));
  if (body.size() > 20) fail("a fixed rendering wider than 20 columns", m, body);
  return std::string(20 - body.size(), ' ') + body + "     ";
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct MemoryFile {
  int fd = ::memfd_create("round-trip-fuzz", 0);
  std::string path = "/proc/self/fd/" + std::to_string(fd);
};

std::string file_bytes(const MemoryFile& file) {
  std::string bytes(static_cast<std::size_t>(::lseek(file.fd, 0, SEEK_END)), '\0');
  if (::pread(file.fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const MemoryFile file;
  fuzz_support::end_runs_by_throwing();
  static const bool started = (tolvane::init_units(), true);
  (void)started;
  if (file.fd < 0) std::abort();

  const std::size_t stations = std::min(size / 16, MAX_STATIONS);
  double values[2 * MAX_STATIONS];
  std::memcpy(values, data, stations * 16);

  try {
    // Station lines as statements 48 write them.
    tolvane::open_unit(tolvane::statement(31, OUTPUT_UNIT), OUTPUT_UNIT, file.path,
                       tolvane::STATUS_REPLACE, tolvane::ACTION_WRITE);
    std::string expected;
    for (std::size_t i = 0; i < stations; ++i) {
      tolvane::WriteStatement line = tolvane::begin_write(OUTPUT_UNIT, 48);
      tolvane::write_item(line, std::string_view("A"));
      tolvane::write_item(line, values[2 * i]);
      tolvane::write_item(line, values[2 * i + 1]);
      tolvane::end_write(line);
      expected +=
          " A " + general_form(values[2 * i]) + " " + general_form(values[2 * i + 1]) + "\r\n";
    }
    tolvane::close_unit(tolvane::statement(62, OUTPUT_UNIT), OUTPUT_UNIT);
    const std::string written = file_bytes(file);
    if (written != expected) {
      fail("text differs from the general form", stations > 0 ? values[0] : 0.0,
           written + "] expected [" + expected);
    }

    // Read back as the station list's records are read.
    tolvane::open_unit(tolvane::statement(19, LIST_UNIT), LIST_UNIT, file.path, tolvane::STATUS_OLD,
                       tolvane::ACTION_READ);
    for (std::size_t i = 0; i < stations; ++i) {
      tolvane::TextField id = tolvane::blank_text();
      double coordinates[2] = {0.0, 0.0};
      tolvane::ReadStatement row = tolvane::begin_read(LIST_UNIT, 25);
      tolvane::read_item(row, id);
      tolvane::read_item(row, coordinates[0]);
      tolvane::read_item(row, coordinates[1]);
      tolvane::end_read(row);
      for (int c = 0; c < 2; ++c) {
        const double sent = values[2 * i + static_cast<std::size_t>(c)];
        const bool same =
            std::isnan(sent) ? std::isnan(coordinates[c]) : same_bits(sent, coordinates[c]);
        if (!same) fail("read back with other bits", sent, general_form(sent));
      }
    }
    tolvane::close_unit(tolvane::statement(27, LIST_UNIT), LIST_UNIT);
  } catch (const fuzz_support::RunEnded& ended) {
    std::fprintf(stderr, "the run ended with status %d\n", ended.status);
    std::abort();
  }
  return 0;
}
