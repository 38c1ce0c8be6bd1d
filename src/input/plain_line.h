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

#include "line_values.h"
#include "number_texts.h"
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

// What a line's values are read within.
struct LineScan {
  const unsigned char* load_end;  // end of the stream buffer's memory
  std::size_t text_limit;         // longer text would first grow the value buffer
};

// Each value of a line in its common form, or null (line_values.h).
inline const unsigned char* line_value(const unsigned char* p, const LineScan&, int32_t& value) {
  return line_integer(p, value);
}
inline const unsigned char* line_value(const unsigned char* p, const LineScan&, double& value) {
  return line_real(p, value);
}
inline const unsigned char* line_value(const unsigned char* p, const LineScan& scan,
                                       PlainText& value) {
  const unsigned char* close = line_quoted(p, scan.load_end);
  if (close == nullptr) return nullptr;
  value = {p + 1, static_cast<std::size_t>(close - p - 1)};
  if (value.length > scan.text_limit) return nullptr;
  return close + 1;
}

// A number's text where the number target would read a value, with the
// room its text is promised.
template <typename Value, typename Text>
inline const unsigned char* line_value_text(const unsigned char* p, const LineScan& scan,
                                            Text& text) {
  Value unused;
  const unsigned char* end = line_value(p, scan, unused);
  if (end == nullptr || scan.load_end - p < NUMBER_TEXT_ROOM) return nullptr;
  text = Text(p, static_cast<uint32_t>(end - p));
  return end;
}
inline const unsigned char* line_value(const unsigned char* p, const LineScan& scan,
                                       IntegerText& value) {
  return line_value_text<int32_t>(p, scan, value);
}
inline const unsigned char* line_value(const unsigned char* p, const LineScan& scan,
                                       RealText& value) {
  return line_value_text<double>(p, scan, value);
}

inline void store_plain(int32_t& target, int32_t value) { target = value; }
inline void store_plain(IntegerText& target, const IntegerText& value) { target = value; }
inline void store_plain(RealText& target, const RealText& value) { target = value; }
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
//
// An IntegerText or RealText target takes the text an int32_t or double
// target would read its value from, unconverted. A line of them is taken
// where it would be with those targets, except when a text lies within
// NUMBER_TEXT_ROOM bytes of the end of the buffer's memory.
template <typename... Targets>
bool read_plain_line(ReadStatement& st, Targets&... targets) {
  if (!st.first_item || !detail::nothing_before_value(st)) return false;
  const detail::BufferView bytes = detail::unread_bytes(st);
  const unsigned char* p = bytes.begin;
  if (p == bytes.end || detail::is_separator(*p)) return false;
  // The line end first: it then stops every scan of the line.
  const detail::LineScan scan{
      reinterpret_cast<const unsigned char*>(st.stream->buffer.data) + st.stream->buffer.capacity,
      st.value_buffer->capacity};
  const unsigned char* lf = detail::line_end(p, bytes.end, scan.load_end);
  if (lf == nullptr) return false;
  std::tuple<detail::PlainSlot<Targets>...> slots;
  // The first value starts at p; each later one after blanks. One copy per
  // target, inline: a call per value would cost more than most values take
  // to read.
  auto first = [&](auto& slot) __attribute__((always_inline)) {
    p = detail::line_value(p, scan, slot);
    return p != nullptr;
  };
  auto later = [&](auto& slot) __attribute__((always_inline)) {
    // p is the separator after the value before.
    if (*p != ' ') return false;
    do ++p;
    while (*p == ' ');
    if (detail::is_separator(*p)) return false;
    p = detail::line_value(p, scan, slot);
    return p != nullptr;
  };
  const bool plain = std::apply(
      [&](auto& head, auto&... rest) __attribute__((always_inline)) {
        if (!first(head)) return false;
        // Number texts after the first value are found from bit masks where
        // the line is plain enough, and byte by byte otherwise.
        if constexpr (sizeof...(rest) > 0 &&
                      (detail::is_number_text<std::decay_t<decltype(rest)>> && ...)) {
          if (scan.load_end - p >= detail::TEXT_WINDOW_ROOM) {
            if (const unsigned char* end = detail::read_masked_texts(p, rest...)) {
              p = end;
              return true;
            }
          }
        }
        return (later(rest) && ...);
      },
      slots);
  if (!plain) return false;
  // After the last value only a line end can matter: a lone CR there may end
  // the record before the LF, so a line with one is left to the targets.
  for (const unsigned char* rest = p; rest != lf; ++rest) {
    if (*rest == '\r' && rest + 1 != lf) return false;
  }
  std::apply([&](const auto&... slot) { (detail::store_plain(targets, slot), ...); }, slots);
  detail::take_bytes_until(st, lf + 1);
  st.first_item = false;
  st.item_count = static_cast<int32_t>(sizeof...(Targets));
  st.at_eol = true;  // the LF is taken: end_read skips nothing more
  return true;
}

}  // namespace tolvane
