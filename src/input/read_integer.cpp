#include <cstdio>

#include "value_readers.h"

namespace tolvane {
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

// The common integer, whole in the buffer from `p` on: an optional sign and
// up to nine digits (no overflow possible) followed by a separator. Returns
// that separator's position, or null for anything else, which is left to the
// full syntax.
const unsigned char* plain_integer(const unsigned char* p, const unsigned char* end,
                                   int32_t& value) {
  if (p == end) return nullptr;
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const unsigned char* digits = p;
  const unsigned char* limit = end - digits > 9 ? digits + 9 : end;
  int32_t v = 0;
  while (p != limit && is_digit(*p)) v = v * 10 + (*p++ - '0');
  if (p == digits || p == end || !is_separator(*p)) return nullptr;
  value = negative ? -v : v;
  return p;
}

bool read_integer_fast(ReadStatement& st) {
  if (st.last_char != NO_CHAR) return false;
  const BufferView bytes = unread_bytes(st);
  int32_t value;
  const unsigned char* separator = plain_integer(bytes.begin, bytes.end, value);
  if (separator == nullptr) return false;
  take_separator_at(st, separator, bytes.end);
  st.int_value = value;
  st.saved_type = BT_INTEGER;
  return true;
}

}  // namespace

void value_failure(const ReadStatement& st, const char* format) {
  char message[128];
  std::snprintf(message, sizeof message, format, st.item_count);
  generate_error(st.ctx, LIBERROR_READ_VALUE, message);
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
  st.int_value = negative ? -magnitude : magnitude;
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
      st.saved_type = BT_INTEGER;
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
  st.saved_type = BT_INTEGER;
}

}  // namespace

void read_integer(ReadStatement& st) {
  if (!read_integer_fast(st)) read_integer_general(st);
}

void read_item(ReadStatement& st, int32_t& target) {
  if (value_at_next_byte(st)) {
    const BufferView bytes = unread_bytes(st);
    int32_t value;
    if (const unsigned char* separator = plain_integer(bytes.begin, bytes.end, value)) {
      begin_item_at_value(st);
      take_separator_at(st, separator, bytes.end);
      st.int_value = value;
      st.saved_type = BT_INTEGER;
      target = value;
      end_item(st);
      return;
    }
  }
  read_item(st, BT_INTEGER, &target, sizeof target);
}

}  // namespace tolvane
