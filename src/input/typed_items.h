// The targets of the three kinds the tool has, inline. Each
// takes its common case itself: nothing to pass over before the value, which
// has a common form whole in the buffer (plain_values.h). Every other case
// goes to the general read_item, which gives the same result by the full
// syntax.
#pragma once

#include "plain_values.h"
#include "value_readers.h"

namespace tolvane {

// A 4-byte integer target.
inline void read_item(ReadStatement& st, int32_t& target) {
  if (detail::nothing_before_value(st)) {
    const detail::BufferView bytes = detail::unread_bytes(st);
    int32_t value;
    if (const unsigned char* separator = detail::plain_integer(bytes.begin, bytes.end, value)) {
      detail::plain_item(st, VALUE_INTEGER);
      st.integer_value = value;
      detail::take_separator_at(st, separator, bytes.end);
      target = value;
      return;
    }
  }
  detail::read_item(st, VALUE_INTEGER, &target, sizeof target);
}

// A binary64 real target.
inline void read_item(ReadStatement& st, double& target) {
  if (detail::nothing_before_value(st)) {
    const detail::BufferView bytes = detail::unread_bytes(st);
    double value;
    if (const unsigned char* separator = detail::plain_real(bytes.begin, bytes.end, value)) {
      detail::plain_item(st, VALUE_REAL);
      st.real_value = value;
      detail::take_separator_at(st, separator, bytes.end);
      target = value;
      return;
    }
  }
  detail::read_item(st, VALUE_REAL, &target, sizeof target);
}

namespace detail {

// A plain quoted value goes from the buffer straight into the target, without
// the value buffer. Returns false, having taken nothing, for any other value.
inline bool read_plain_quoted(ReadStatement& st, TextField& target) {
  const BufferView bytes = unread_bytes(st);
  const unsigned char* close = plain_quoted(bytes.begin, bytes.end);
  if (close == nullptr) return false;
  // Longer text would first grow the value buffer, and that can fail.
  const auto length = static_cast<std::size_t>(close - bytes.begin - 1);
  if (length > st.value_buffer->capacity) return false;
  plain_item(st, VALUE_TEXT);
  // Stored first: taking the separator may refill the buffer that holds it.
  store_text(target, reinterpret_cast<const char*>(bytes.begin + 1), length);
  take_separator_at(st, close + 1, bytes.end);
  return true;
}

}  // namespace detail

// A text target. Other text than a plain quoted value, once it starts at the
// next byte, goes to the text reader without the general driver.
inline void read_item(ReadStatement& st, TextField& target) {
  if (!detail::value_at_next_byte(st)) {
    detail::read_item(st, VALUE_TEXT, target.data(), target.size());
    return;
  }
  if (detail::read_plain_quoted(st, target)) return;
  detail::begin_item_at_value(st);
  detail::read_character(st);
  if (st.value_kind == VALUE_TEXT) {
    detail::store_text(target, st.value_buffer->data, st.value_length);
  }
  detail::end_item(st);
}

}  // namespace tolvane
