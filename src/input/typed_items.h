// The targets of the three kinds the tool has, inline. A value that starts
// at the next byte, with nothing to pass over before it, goes straight to
// its value reader; every other case goes to the general read_item, which
// gives the same result by the full rules of the statement.
#pragma once

#include "value_readers.h"

namespace tolvane {
namespace detail {

// The value reader of a target that value_at_next_byte allows, with the
// state read_item sets before and after it.
template <typename Read, typename Store>
inline bool read_item_at_value(ReadStatement& st, Read read, Store store) {
  if (!value_at_next_byte(st)) return false;
  begin_item_at_value(st);
  read(st);
  if (st.value_kind != VALUE_NULL) store();
  end_item(st);
  return true;
}

}  // namespace detail

// A 4-byte integer target.
inline void read_item(ReadStatement& st, int32_t& target) {
  if (detail::read_item_at_value(st, detail::read_integer, [&] { target = st.integer_value; }))
    return;
  detail::read_item(st, VALUE_INTEGER, &target, sizeof target);
}

// A binary64 real target.
inline void read_item(ReadStatement& st, double& target) {
  if (detail::read_item_at_value(st, detail::read_real, [&] { target = st.real_value; })) return;
  detail::read_item(st, VALUE_REAL, &target, sizeof target);
}

// A text target.
inline void read_item(ReadStatement& st, TextField& target) {
  if (detail::read_item_at_value(st, detail::read_character, [&] {
        detail::store_text(target, st.value_buffer->data, st.value_length);
      }))
    return;
  detail::read_item(st, VALUE_TEXT, target.data(), target.size());
}

}  // namespace tolvane
