#include <cmath>
#include <cstddef>
#include <limits>

#include "plain_values.h"
#include "real_conversion.h"
#include "value_readers.h"

namespace tolvane::detail {
namespace {

// What the mantissa scan has found so far. The significant digits (from the
// first nonzero one on) are kept in the value buffer for the general
// conversion; the first 19 are also accumulated for the exact case.
struct RealScan {
  uint64_t leading = 0;
  std::size_t significant = 0;
  int64_t after_point = 0;  // digits after the point, leading zeros included
  bool point = false;
  bool negative = false;
  uint64_t as_count = 0;  // the leading digits, should they be a repeat count
};

constexpr int64_t EXPONENT_SATURATED = 1'000'000'000'000;

[[noreturn]] void bad_real(const ReadStatement& st) {
  value_failure(st, "Bad real number in item %d of list input");
}

inline int lower(int c) { return c | 0x20; }  // for comparing letters only

inline void add_mantissa_digit(ReadStatement& st, RealScan& r, int c) {
  r.as_count = add_digit(r.as_count, c);
  if (r.point) ++r.after_point;
  if (r.significant == 0 && c == '0') return;
  if (r.significant < 19) r.leading = r.leading * 10 + static_cast<uint64_t>(c - '0');
  ++r.significant;
  push_char(st, c);
}

// Collects the digits from `c` (a digit already taken) on; returns the
// character after them.
int scan_mantissa(ReadStatement& st, RealScan& r, int c) {
  add_mantissa_digit(st, r, c);
  for (;;) {
    if (st.last_char == NO_CHAR) {
      const BufferView bytes = unread_bytes(st);
      const unsigned char* p = bytes.begin;
      while (p != bytes.end && is_digit(*p)) add_mantissa_digit(st, r, *p++);
      take_bytes_until(st, p);
    }
    c = next_char(st);
    if (!is_digit(c)) return c;
    add_mantissa_digit(st, r, c);
  }
}

// The value is complete: convert it, then eat the separator `c`.
void end_real(ReadStatement& st, const RealScan& r, int64_t exponent, int c) {
  double magnitude = 0.0;  // also for a mantissa without any nonzero digit
  if (r.significant > 0) {
    if (st.value_buffer->capacity - st.value_length < EXPONENT_ROOM)
      grow_value_buffer(st, EXPONENT_ROOM);
    const DecimalDigits digits{r.leading, r.significant, exponent - r.after_point};
    magnitude = decimal_magnitude(digits, st.value_buffer->data);
  }
  st.real_value = r.negative ? -magnitude : magnitude;
  take_separator(st, c);
  st.value_kind = VALUE_REAL;
}

// Exponent digits from `c` on, up to the separator that ends the value.
void exponent_digits(ReadStatement& st, const RealScan& r, bool negative, int c) {
  if (!is_digit(c)) bad_real(st);
  int64_t exponent = 0;
  do {
    if (exponent < EXPONENT_SATURATED) exponent = exponent * 10 + (c - '0');
    c = next_char(st);
  } while (is_digit(c));
  if (!is_separator(c)) bad_real(st);
  end_real(st, r, negative ? -exponent : exponent, c);
}

// After the mantissa: an exponent letter, an exponent sign written without a
// letter (1.5-3), or the separator that ends the value.
void after_mantissa(ReadStatement& st, const RealScan& r, int c) {
  switch (c) {
    case 'e':
    case 'E':
    case 'd':
    case 'D': {
      c = next_char(st);
      bool negative = false;
      if (c == '+' || c == '-') {
        negative = c == '-';
        c = next_char(st);
      }
      exponent_digits(st, r, negative, c);
      return;
    }
    case '+':
    case '-':
      exponent_digits(st, r, c == '-', next_char(st));
      return;
    default:
      if (!is_separator(c)) bad_real(st);
      end_real(st, r, 0, c);
  }
}

// The mantissa from `c` on: digits and at most one point.
void mantissa_rest(ReadStatement& st, RealScan& r, int c) {
  for (;;) {
    if (is_digit(c)) c = scan_mantissa(st, r, c);
    if (c != '.') break;
    if (r.point) bad_real(st);
    r.point = true;
    c = next_char(st);
  }
  after_mantissa(st, r, c);
}

// Spelled-out letters in any case, each checked as it comes.
void expect_letters(ReadStatement& st, const char* letters) {
  for (; *letters != '\0'; ++letters) {
    if (lower(next_char(st)) != *letters) bad_real(st);
  }
}

// inf, infinity or nan (the first letter already taken), then a separator.
void infinity_or_nan(ReadStatement& st, const RealScan& r, int c) {
  double magnitude;
  if (lower(c) == 'i') {
    expect_letters(st, "nf");
    c = next_char(st);
    if (lower(c) == 'i') {
      expect_letters(st, "nity");
      c = next_char(st);
    }
    magnitude = std::numeric_limits<double>::infinity();
  } else {
    expect_letters(st, "an");
    c = next_char(st);
    magnitude = std::numeric_limits<double>::quiet_NaN();
  }
  if (!is_separator(c)) bad_real(st);
  st.real_value = r.negative ? -magnitude : magnitude;
  take_separator(st, c);
  st.value_kind = VALUE_REAL;
}

bool starts_infinity_or_nan(int c) { return lower(c) == 'i' || lower(c) == 'n'; }

// After a sign, or after a repeat count: a digit, a point, or inf/nan.
void after_sign(ReadStatement& st, RealScan& r, int c) {
  if (is_digit(c) || c == '.') {
    mantissa_rest(st, r, c);
  } else if (starts_infinity_or_nan(c)) {
    infinity_or_nan(st, r, c);
  } else {
    bad_real(st);
  }
}

bool read_real_fast(ReadStatement& st) {
  if (st.last_char != NO_CHAR) return false;
  const BufferView bytes = unread_bytes(st);
  double value;
  const unsigned char* separator = plain_real(bytes.begin, bytes.end, value);
  if (separator == nullptr) return false;
  take_separator_at(st, separator, bytes.end);
  st.real_value = value;
  st.value_kind = VALUE_REAL;
  return true;
}

// The full syntax, from the first character of the value (or null value).
void read_real_general(ReadStatement& st) {
  clear_value_buffer(st);
  int c = next_char(st);
  if (is_separator(c)) {
    take_separator(st, c);  // a null value
    return;
  }
  RealScan r;
  if (c == '+' || c == '-') {
    r.negative = c == '-';
    after_sign(st, r, next_char(st));
  } else if (c == '.') {
    mantissa_rest(st, r, c);
  } else if (is_digit(c)) {
    c = scan_mantissa(st, r, c);
    if (c != '*') {
      mantissa_rest(st, r, c);
      return;
    }
    // The digits were a repeat count; the value, or a null value, follows.
    convert_integer(st, r.as_count, IK_REPEAT_COUNT, false);
    r = RealScan{};
    clear_value_buffer(st);
    c = next_char(st);
    if (is_separator(c)) {
      take_separator(st, c);
      return;
    }
    if (c == '+' || c == '-') {
      r.negative = c == '-';
      c = next_char(st);
    }
    after_sign(st, r, c);
  } else if (starts_infinity_or_nan(c)) {
    infinity_or_nan(st, r, c);
  } else {
    bad_real(st);
  }
}

}  // namespace

void read_real(ReadStatement& st) {
  if (!read_real_fast(st)) read_real_general(st);
}

}  // namespace tolvane::detail
