#include <charconv>

#include "plain_values.h"
#include "value_readers.h"

namespace tolvane::detail {
namespace {

[[noreturn]] void bad_integer(const ReadStatement& st) {
  value_failure(st, "Bad integer for item %d in list input");
}

// Collects the digits after `c` (a digit already taken) into `v`; returns the
// character after them. Digits within the stream buffer are taken in one scan.
int scan_digits(ReadStatement& st, int c, uint64_t& v) {
  v = add_digit(v, c);
  for (;;) {
    if (st.last_char == NO_CHAR) {
      BufferView bytes = unread_bytes(st);
      const unsigned char* p = bytes.begin;
      while (p != bytes.end && is_digit(*p)) v = add_digit(v, *p++);
      take_bytes_until(st, p);
    }
    c = next_char(st);
    if (!is_digit(c)) return c;
    v = add_digit(v, c);
  }
}

bool read_integer_fast(ReadStatement& st) {
  if (st.last_char != NO_CHAR) return false;
  const BufferView bytes = unread_bytes(st);
  int32_t value;
  const unsigned char* separator = detail::plain_integer(bytes.begin, bytes.end, value);
  if (separator == nullptr) return false;
  detail::take_separator_at(st, separator, bytes.end);
  st.integer_value = value;
  st.value_kind = VALUE_INTEGER;
  return true;
}

}  // namespace

// The item's position goes in place of the %d by hand, so that the format
// need not be a literal and no memory is asked for on the way out.
void value_failure(const ReadStatement& st, const char* format) {
  char message[128];
  char* out = message;
  char* const last = message + sizeof message - 1;
  for (const char* f = format; *f != '\0' && out < last; ++f) {
    if (f[0] == '%' && f[1] == 'd') {
      out = std::to_chars(out, last, st.item_count).ptr;
      ++f;
    } else {
      *out++ = *f;
    }
  }
  *out = '\0';
  fail_statement(st.ctx, FAILURE_BAD_VALUE, message);
}

void convert_integer(ReadStatement& st, uint64_t digits, IntegerKind kind, bool negative) {
  if (kind == IK_REPEAT_COUNT) {
    if (digits > 200'000'000) value_failure(st, "Repeat count overflow in item %d of list input");
    if (digits == 0) value_failure(st, "Zero repeat count in item %d of list input");
    st.repeat_count = static_cast<int32_t>(digits);
    return;
  }
  // The range is symmetric: -2147483648 is refused like 2147483648.
  if (digits > 2'147'483'647) value_failure(st, "Integer overflow while reading item %d");
  const auto magnitude = static_cast<int32_t>(digits);
  st.integer_value = negative ? -magnitude : magnitude;
}

namespace {

// The full syntax, from the first character of the value (or null value).
void read_integer_general(ReadStatement& st) {
  int c = next_char(st);
  if (is_separator(c)) {
    take_separator(st, c);  // a null value
    return;
  }
  bool negative = false;
  uint64_t digits = 0;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = next_char(st);
    if (!is_digit(c)) bad_integer(st);
  } else if (is_digit(c)) {
    c = scan_digits(st, c, digits);
    if (is_separator(c)) {
      take_separator(st, c);
      convert_integer(st, digits, IK_VALUE, false);
      st.value_kind = VALUE_INTEGER;
      return;
    }
    if (c != '*') bad_integer(st);
    // A repeat count: the value (or a null value) follows the asterisk at once.
    convert_integer(st, digits, IK_REPEAT_COUNT, false);
    digits = 0;
    c = next_char(st);
    if (is_separator(c)) {
      take_separator(st, c);
      return;
    }
    if (c == '+' || c == '-') {
      negative = c == '-';
      c = next_char(st);
    }
    if (!is_digit(c)) bad_integer(st);
  } else {
    bad_integer(st);
  }
  c = scan_digits(st, c, digits);
  if (!is_separator(c)) bad_integer(st);
  take_separator(st, c);
  convert_integer(st, digits, IK_VALUE, negative);
  st.value_kind = VALUE_INTEGER;
}

}  // namespace

void read_integer(ReadStatement& st) {
  if (!read_integer_fast(st)) read_integer_general(st);
}

}  // namespace tolvane::detail
