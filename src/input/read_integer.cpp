#include <charconv>

#include "value_readers.h"

namespace tolvane::detail {
namespace {

[[noreturn]] void bad_integer(const ReadStatement& st) {
  value_failure(st, "Bad integer for item %d in list input");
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
    if (digits > REPEAT_LIMIT) value_failure(st, "Repeat count overflow in item %d of list input");
    if (digits == 0) value_failure(st, "Zero repeat count in item %d of list input");
    st.repeat_count = static_cast<int32_t>(digits);
    return;
  }
  if (digits > INTEGER_LIMIT) value_failure(st, "Integer overflow while reading item %d");
  st.integer_value = integer_of(IntegerScan{digits, negative, 0});
}

// The value syntax from the statement's characters; the separator after
// the value is eaten before the range is checked.
void read_integer(ReadStatement& st) {
  StatementSource in{st};
  IntegerScan s;
  switch (scan_integer(in, s)) {
    case SCAN_NULL:
      take_separator(st, s.separator);
      return;
    case SCAN_VALUE:
      take_separator(st, s.separator);
      convert_integer(st, s.digits, IK_VALUE, s.negative);
      st.value_kind = VALUE_INTEGER;
      return;
    case SCAN_BAD:
    case SCAN_DECLINED:
      break;
  }
  bad_integer(st);
}

}  // namespace tolvane::detail
