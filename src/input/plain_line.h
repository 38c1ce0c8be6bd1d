// A whole read statement in the form most lines of data take: every target's
// value in its common form (plain_values.h) on the statement's first line,
// one after the other with blanks between them, all in the stream buffer up
// to the line's LF. Such a line reads as the targets one by one would read
// it, so it is taken at once; any other line is left to them.
#pragma once

#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "plain_values.h"
#include "value_readers.h"

namespace tolvane {

// A text target whose value the caller never looks at: read by the same
// rules as a TextField, and not stored.
struct UnusedText {};

namespace detail {

// Where a text value lies in the buffer, between its delimiters.
struct PlainText {
  const unsigned char* begin;
  std::size_t length;
};

template <typename Target>
using PlainSlot =
    std::conditional_t<std::is_same_v<Target, TextField> || std::is_same_v<Target, UnusedText>,
                       PlainText, Target>;

inline const unsigned char* plain_value(const unsigned char* p, const unsigned char* end,
                                        int32_t& value) {
  return plain_integer(p, end, value);
}
inline const unsigned char* plain_value(const unsigned char* p, const unsigned char* end,
                                        double& value) {
  return plain_real(p, end, value);
}
inline const unsigned char* plain_value(const unsigned char* p, const unsigned char* end,
                                        PlainText& value) {
  const unsigned char* close = plain_quoted(p, end);
  if (close == nullptr) return nullptr;
  value = {p + 1, static_cast<std::size_t>(close - p - 1)};
  return close + 1;
}

inline void store_plain(int32_t& target, int32_t value) { target = value; }
inline void store_plain(double& target, double value) { target = value; }
inline void store_plain(TextField& target, const PlainText& value) {
  store_text(target, reinterpret_cast<const char*>(value.begin), value.length);
}
inline void store_plain(UnusedText&, const PlainText&) {}

}  // namespace detail

// Reads the targets of a statement that has read nothing yet when its line
// has that form, and ends at the line's LF, so end_read has nothing left to
// skip. Returns false, having taken nothing and set no target, otherwise.
//
// After the last value whatever follows its separator up to the LF is the
// rest of the line, which the statement skips anyway.
template <typename... Targets>
bool read_plain_line(ReadStatement& st, Targets&... targets) {
  if (!st.first_item || !detail::nothing_before_value(st)) return false;
  const detail::BufferView bytes = detail::unread_bytes(st);
  const unsigned char* p = bytes.begin;
  const unsigned char* const end = bytes.end;
  if (p == end || detail::is_separator(*p)) return false;
  std::tuple<detail::PlainSlot<Targets>...> slots;
  bool plain = true;
  bool first = true;
  // A text longer than the value buffer would first grow it, which can fail.
  const std::size_t text_limit = st.value_buffer->capacity;
  auto take = [&](auto& slot) {
    if (!plain) return;
    if (!first) {
      // p is the separator after the value before: blanks, then the value.
      if (*p != ' ') {
        plain = false;
        return;
      }
      do ++p;
      while (p != end && *p == ' ');
      if (p == end || detail::is_separator(*p)) {
        plain = false;
        return;
      }
    }
    first = false;
    const unsigned char* separator = detail::plain_value(p, end, slot);
    if (separator == nullptr) {
      plain = false;
      return;
    }
    if constexpr (std::is_same_v<std::decay_t<decltype(slot)>, detail::PlainText>) {
      if (slot.length > text_limit) plain = false;
    }
    p = separator;
  };
  std::apply([&](auto&... slot) { (take(slot), ...); }, slots);
  if (!plain) return false;
  // Mostly the line end follows at once.
  const unsigned char* lf = p;
  while (lf != end && *lf != '\n') ++lf;
  if (lf == end) return false;
  std::apply([&](const auto&... slot) { (detail::store_plain(targets, slot), ...); }, slots);
  detail::take_bytes_until(st, lf + 1);
  st.first_item = false;
  st.item_count = static_cast<int32_t>(sizeof...(Targets));
  st.at_eol = true;  // the LF is taken: end_read skips nothing more
  return true;
}

}  // namespace tolvane
