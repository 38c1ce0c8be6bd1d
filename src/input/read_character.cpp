#include "value_readers.h"

namespace tolvane::detail {

// The value syntax from the statement's characters, the text collected in
// the value buffer. An exclamation mark after a quoted value is left
// pending; any other separator is eaten.
void read_character(ReadStatement& st) {
  clear_value_buffer(st);
  StatementSource in{st};
  TextScan t;
  switch (scan_text(in, t)) {
    case SCAN_NULL:
      take_separator(st, t.separator);
      return;
    case SCAN_VALUE:
      if (t.separator != '!') take_separator(st, t.separator);
      st.value_kind = VALUE_TEXT;
      return;
    case SCAN_BAD:
    case SCAN_DECLINED:
      break;
  }
  value_failure(st, "Invalid string input in item %d");
}

}  // namespace tolvane::detail
