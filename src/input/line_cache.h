// Internal to the reader: what the reader of whole lines (plain_line.h)
// keeps of a stream's lines from one line to the next. The stream holds it
// as bytes it gives no meaning to (files/connections.h): this is their
// layout, read and written by field. All zero is nothing known, as a stream
// starts; a fill zeroes the part about its bytes, and nothing else here is
// ever reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "../files/connections.h"

namespace tolvane::detail {

// Of the bytes of the last fill.
struct FillCache {
  // One past the last LF of the fill that a line may be scanned up to (0:
  // none), once it has been sought.
  std::size_t last_line_end;
  bool last_line_end_known;
};

// Of the lines read so far.
struct LineCache {
  // Where the next line's LF is sought first: from how far after the line's
  // start, eight bytes before the LF of a line as long as the last one taken
  // whole (0, before any: from the start, where it is sought anyway; far
  // past any buffer: nowhere).
  uint32_t line_end_guess;
  // How the gaps of the next line taken whole are passed (a GapForm; 0 for
  // one by one), told by the last one's.
  unsigned char gap_form;
};

static_assert(std::is_trivially_copyable_v<FillCache> && std::is_trivially_copyable_v<LineCache>);
static_assert(sizeof(FillCache) <= sizeof(UnixStream::fill_cache));
static_assert(sizeof(LineCache) <= sizeof(UnixStream::line_cache));
static_assert(alignof(FillCache) <= 8 && alignof(LineCache) <= 8);

// A field of the bytes as its type (each is a single load or store).
template <typename T>
[[gnu::always_inline]] inline T cached_field(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
template <typename T>
[[gnu::always_inline]] inline void set_cached_field(unsigned char* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

inline std::size_t last_line_end(const UnixStream& s) {
  return cached_field<std::size_t>(s.fill_cache + offsetof(FillCache, last_line_end));
}
inline bool last_line_end_known(const UnixStream& s) {
  return cached_field<bool>(s.fill_cache + offsetof(FillCache, last_line_end_known));
}
inline void set_last_line_end(UnixStream& s, std::size_t at) {
  set_cached_field(s.fill_cache + offsetof(FillCache, last_line_end), at);
  set_cached_field(s.fill_cache + offsetof(FillCache, last_line_end_known), true);
}

inline uint32_t line_end_guess(const UnixStream& s) {
  return cached_field<uint32_t>(s.line_cache + offsetof(LineCache, line_end_guess));
}
inline void set_line_end_guess(UnixStream& s, uint32_t guess) {
  set_cached_field(s.line_cache + offsetof(LineCache, line_end_guess), guess);
}
inline unsigned char gap_form_code(const UnixStream& s) {
  return cached_field<unsigned char>(s.line_cache + offsetof(LineCache, gap_form));
}
inline void set_gap_form_code(UnixStream& s, unsigned char code) {
  set_cached_field(s.line_cache + offsetof(LineCache, gap_form), code);
}

}  // namespace tolvane::detail
