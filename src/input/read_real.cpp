#include "value_readers.h"

namespace tolvane::detail {

// The value syntax from the statement's characters; the significant digits
// are in the value buffer for the conversion, which comes before the
// separator after the value is eaten.
void read_real(ReadStatement& st) {
  clear_value_buffer(st);
  StatementSource in{st};
  RealScan r;
  switch (scan_real(in, r)) {
    case SCAN_NULL:
      take_separator(st, r.separator);
      return;
    case SCAN_VALUE:
      break;
    case SCAN_BAD:
    case SCAN_DECLINED:
      value_failure(st, "Bad real number in item %d of list input");
  }
  if (!r.is_special && r.significant > 0 &&
      st.value_buffer->capacity - st.value_length < EXPONENT_ROOM) {
    grow_value_buffer(st, EXPONENT_ROOM);
  }
  st.real_value = real_of(r, st.value_buffer->data);
  take_separator(st, r.separator);
  st.value_kind = VALUE_REAL;
}

}  // namespace tolvane::detail
