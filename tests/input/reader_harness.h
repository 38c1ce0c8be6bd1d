// Test harness of the free-format reader: writes bytes to a data file, opens
// it on unit 11 and runs read statements over it, each described by the
// letters of its targets (I integer, R real, T 120-character text). Every
// target starts as a sentinel, so a target left unchanged reads back as
// UNCHANGED.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "input/free_format_reader.h"
#include "test_support.h"

namespace tolvane_test {

// What one target holds after a statement.
struct Value {
  char kind = '~';  // 'I', 'R', 'T', or '~' for a target left unchanged
  int32_t integer = 0;
  double real = 0.0;
  std::string text;
};

inline Value I(int32_t v) { return Value{'I', v, 0.0, {}}; }
// A real given by its decimal text, converted by the C library's correctly
// rounded strtod.
inline Value R(const char* decimal) { return Value{'R', 0, std::strtod(decimal, nullptr), {}}; }
inline Value R(double v) { return Value{'R', 0, v, {}}; }
// A text value; the target holds it padded with blanks to 120 characters.
inline Value T(const std::string& v) {
  std::string padded = v;
  padded.resize(tolvane::TEXT_LENGTH, ' ');
  return Value{'T', 0, 0.0, padded};
}
inline const Value UNCHANGED{};

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool operator==(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case 'I':
      return a.integer == b.integer;
    case 'R':
      return (std::isnan(a.real) && std::isnan(b.real)) || same_bits(a.real, b.real);
    case 'T':
      return a.text == b.text;
    default:
      return true;
  }
}

inline std::ostream& operator<<(std::ostream& out, const Value& v) {
  switch (v.kind) {
    case 'I':
      return out << v.integer;
    case 'R': {
      char text[64];
      std::snprintf(text, sizeof text, "%.17g (%a)", v.real, v.real);
      return out << text;
    }
    case 'T': {
      std::string trimmed = v.text;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      return out << '[' << trimmed << "] (" << v.text.size() << " chars)";
    }
    default:
      return out << "unchanged";
  }
}

using Statement = std::vector<Value>;

// One table row of whole statements over a small file: the bytes, the
// target letters of each statement and what each statement gives.
struct ScriptCase {
  const char* what;
  std::string data;
  std::vector<std::string> statements;  // target letters of each statement
  std::vector<Statement> expected;
};

// The sentinels targets start from; no test value equals them.
inline constexpr int32_t INTEGER_SENTINEL = -777777;
inline constexpr double REAL_SENTINEL = -777777.25;

// Runs one statement on an open unit 11: targets by letter.
inline Statement run_statement(int32_t number, const std::string& targets) {
  tolvane::ReadStatement st = tolvane::begin_read(11, number);
  Statement result;
  for (const char kind : targets) {
    Value v;
    if (kind == 'I') {
      int32_t target = INTEGER_SENTINEL;
      tolvane::read_item(st, target);
      if (target != INTEGER_SENTINEL) v = I(target);
    } else if (kind == 'R') {
      double target = REAL_SENTINEL;
      tolvane::read_item(st, target);
      if (!same_bits(target, REAL_SENTINEL)) v = R(target);
    } else {
      tolvane::TextField target;
      target.fill('#');
      tolvane::read_item(st, target);
      const std::string text(target.begin(), target.end());
      if (text != std::string(tolvane::TEXT_LENGTH, '#')) v = Value{'T', 0, 0.0, text};
    }
    result.push_back(v);
  }
  tolvane::end_read(st);
  return result;
}

inline void start_units() {
  if (tolvane::find_unit(tolvane::UNIT_STDIN) == nullptr) tolvane::init_units();
}

// Each test gets its own data file.
class ReaderTest : public ::testing::Test {
 public:
  TempDir dir;
  std::string path = dir / "data.txt";

  void SetUp() override { start_units(); }

  void open_data(const std::string& bytes) {
    write_file(path, bytes);
    tolvane::open_unit(tolvane::statement(1, 11), 11, path, tolvane::STATUS_OLD,
                       tolvane::ACTION_READ);
  }
  void close_data() { tolvane::close_unit(tolvane::statement(1, 11), 11); }

  // Statements numbered 1, 2, ... over `bytes`, each given by its target letters.
  std::vector<Statement> read(const std::string& bytes,
                              const std::vector<std::string>& statements) {
    open_data(bytes);
    std::vector<Statement> results;
    int32_t number = 1;
    for (const std::string& targets : statements)
      results.push_back(run_statement(number++, targets));
    close_data();
    return results;
  }
  Statement read_one(const std::string& bytes, const std::string& targets) {
    return read(bytes, {targets}).front();
  }

  // The whole diagnostic of statement `number` failing with `message`.
  std::string diagnostic(int32_t number, const std::string& message) const {
    return tolvane_test::failure(number, 11, path, message);
  }
};

// Statement `number` (1-based) over `bytes` ends the run with `message` and
// status 2; the statements follow as their target letters.
#define EXPECT_READ_FAILS(bytes, number, message, ...)                                          \
  EXPECT_EXIT(read(bytes, std::vector<std::string>{__VA_ARGS__}), ::testing::ExitedWithCode(2), \
              ::tolvane_test::exactly(diagnostic(number, message)))

}  // namespace tolvane_test
